/*
 * Builds the dialog for one more attempt at a stage and sends the purchase once its button is
 * pressed. The price goes into the text and not into the packet, which carries the stage id and
 * then a 1.
 */
#include "src/legacy/Vip/KzBuyCopyView.hpp"

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

void buy_copy(int stage_id) {
    auto packet = Packet::create(PT_STAGE_INCR_TIMES);
    packet->writeUint(static_cast<uint32_t>(stage_id));
    packet->writeUint(1);
    // Without a socket the packet is dropped.
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

std::shared_ptr<KzBuyCopyView> KzBuyCopyView::create(std::optional<int> price, int stage_id) {
    // Only a missing price becomes 20; a price of 0 is shown as 0.
    auto view = std::shared_ptr<KzBuyCopyView>(new KzBuyCopyView(price.value_or(DEFAULT_PRICE), stage_id));
    view->name_ = "KzBuyCopyView";
    const int stage = stage_id;
    view->build("buy_copy",
                {{"您将使用"}, {std::to_string(view->price_), true, true}, {"元宝", false, true},
                 {"增加一次挑战"}},
                [stage] { buy_copy(stage); });
    return view;
}

static KzModuleRegistrar registrar("legacy.Vip.KzBuyCopyView", [] { return std::any{}; });
