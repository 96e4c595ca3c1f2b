#include "src/legacy/Shop/KzShopController.hpp"

#include <optional>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Figure/KzGrowthLinks.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/Packet.hpp"

namespace {
const utility::Trace log_shop("[KzShopController]");

void send_with_type(uint16_t packet_type, int store_type, std::optional<int> good_id = std::nullopt) {
    auto p = Packet::create(packet_type);
    p->writeUint(static_cast<uint32_t>(store_type));
    if (good_id) p->writeUint(static_cast<uint32_t>(*good_id));
    growth::send(*p);
}
}  // namespace

std::shared_ptr<KzShopController> kz_shop_controller() {
    return KzSession::get<KzShopController>(KzShopController::MEMBER);
}

void KzShopController::send_store_buy(int store_type, int good_id) {
    log_shop("send_store_buy " + std::to_string(store_type) + " " + std::to_string(good_id));
    send_with_type(PT_STORE_BUY, store_type, good_id);
}

void KzShopController::send_get_store_info(int store_type) {
    send_with_type(PT_GET_STORE_INFO, store_type);
}

void KzShopController::send_get_store_history(int store_type) {
    send_with_type(PT_GET_STORE_HISTORY, store_type);
}

void KzShopController::on_store_buy(korin::Packet&) {
    log_shop("on_store_buy");
}

void KzShopController::on_get_store_info(korin::Packet&) {
    log_shop("on_get_store_info");
}

void KzShopController::on_get_store_history(korin::Packet&) {
    log_shop("on_get_store_history");
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzShopController>(
        KzShopController::MEMBER, KzPacketMethodTable<KzShopController>()
                                      .on("on_store_buy", &KzShopController::on_store_buy)
                                      .on("on_get_store_info", &KzShopController::on_get_store_info)
                                      .on("on_get_store_history", &KzShopController::on_get_store_history));
    return true;
}();
const KzModuleRegistrar reg("legacy.Shop.KzShopController", [] { return std::any{}; });
}  // namespace
