/*
 * Sends the shop's requests and applies the buy-back replies to the list held by the session's
 * KzShopMng. A sale marks that list as not loaded, a sold-item reply refills it and marks it
 * loaded, and a buy-back reply takes one slot out. The controller itself holds only the open
 * window, whose grid these replies refresh while it shows the buy-back tab. KzShopMng is fetched
 * at each use, and the list work is skipped when the session has none.
 */
#include "src/legacy/Shop/KzShopController.hpp"

#include <optional>
#include <string>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"
#include "src/legacy/Shop/KzShopView.hpp"

namespace {
const utility::Trace log_shop("[KzShopController]");

// The store type comes first in every request sent through here. The goods id is written only when
// given, so the info and history requests carry a single field.
void send_with_type(uint16_t packet_type, int store_type, std::optional<int> good_id = std::nullopt) {
    auto p = Packet::create(packet_type);
    p->writeUint(static_cast<uint32_t>(store_type));
    if (good_id) p->writeUint(static_cast<uint32_t>(*good_id));
    send_to_game_server(*p);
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

void KzShopController::open_shop() {
    auto view = std::make_shared<KzShopView>();
    shop_view_ = view;
    // The callback holds the window weakly, because a strong pointer inside the window's own
    // callback would keep the window alive.
    std::weak_ptr<KzShopView> shown = view;
    view->set_close_callback([shown] {
        auto shop = kz_shop_controller();
        // If a newer window has taken its place by the time this one closes, shop_view_ differs
        // and the newer window is kept.
        if (shop && shop->shop_view_ == shown.lock()) shop->close_shop();
    });
    view->show();
}

// Drops the controller's hold on the window and makes no other call on it.
void KzShopController::close_shop() {
    shop_view_.reset();
}

void KzShopController::sell_item(int cell) {
    // Only the flag changes; the records stay in the list until a reply replaces or removes them.
    if (auto mng = kz_shop_mng()) mng->buyback_items_.loaded = false;
    auto p = Packet::create(PT_NPCSHOP_SELL);
    // The packet has a single byte for the cell, so the value must fit in eight bits.
    p->writeByte(static_cast<int8_t>(cell));
    send_to_game_server(*p);
}

void KzShopController::send_get_sold_items() {
    send_to_game_server(*Packet::create(PT_NPCSHOP_GET_SOLD_ITEMLIST));
}

void KzShopController::send_npc_buy_back_item(int slot) {
    auto p = Packet::create(PT_NPCSHOP_BUYBACK_ITEM);
    p->writeByte(static_cast<int8_t>(slot));
    send_to_game_server(*p);
}

void KzShopController::on_get_sold_itemlist(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // A slot, then the bag's item block: kind, id, index, count, bind (+ equipment part).
    const uint32_t n = in.readCount(1 + ITEM_BLOCK_MIN_BYTES);
    // Records are gathered here and filed only after the packet has been checked, so a bad reply
    // leaves the old list and its flag untouched.
    std::vector<KzItemVoPtr> records;
    for (uint32_t i = 0; i < n; ++i) {
        const int slot = in.readUbyte();
        auto record = read_item_block(in);
        if (!record) break;
        // The buy-back list is keyed by index_, and a buy-back request names the slot, so the slot
        // replaces any index the record came with.
        record->index_ = slot;
        records.push_back(record);
    }
    if (in.isBad()) return;
    auto mng = kz_shop_mng();
    if (!mng) return;
    // Clearing also resets loaded, so the flag has to be set after it.
    KzShopMng::clear_item(mng->buyback_items_);
    mng->buyback_items_.loaded = true;
    for (auto& record : records) KzShopMng::add_item(mng->buyback_items_, record);
    if (shop_view_ && shop_view_->is_buyback_tab()) shop_view_->update_items(mng->buyback_items_);
}

void KzShopController::on_npc_buy_back_item(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int result = in.readUbyte();
    const int slot = in.readUbyte();
    if (in.isBad()) return;
    // On a refusal the record stays in the list, and the player can try again.
    if (result == 1) {
        KzAlert::create("购买失败！");
        return;
    }
    auto mng = kz_shop_mng();
    if (!mng) return;
    // The other slots keep their numbers: with slots 1, 2 and 3, a reply for slot 2 leaves 1 and
    // 3. A slot that is not in the list changes nothing.
    KzShopMng::del_item_by_idx(mng->buyback_items_, slot);
    if (shop_view_ && shop_view_->is_buyback_tab()) shop_view_->update_items(mng->buyback_items_);
}

// Does the same as release(), since the window is the only state held here.
void KzShopController::destroy() {
    shop_view_.reset();
}

void KzShopController::release() {
    shop_view_.reset();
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
// Runs during static initialisation; the bool exists only so that the filing has something to
// initialise. The strings are the keys of the reply handlers and are separate from the C++ names,
// so renaming a method does not change its key.
const bool filed = [] {
    KzSession::file_member<KzShopController>(
        KzShopController::MEMBER, KzPacketMethodTable<KzShopController>()
                                      .on("on_store_buy", &KzShopController::on_store_buy)
                                      .on("on_get_store_info", &KzShopController::on_get_store_info)
                                      .on("on_get_store_history", &KzShopController::on_get_store_history)
                                      .on("on_get_sold_itemlist", &KzShopController::on_get_sold_itemlist)
                                      .on("on_npc_buy_back_item", &KzShopController::on_npc_buy_back_item));
    return true;
}();
const KzModuleRegistrar reg("legacy.Shop.KzShopController", [] { return std::any{}; });
}  // namespace
