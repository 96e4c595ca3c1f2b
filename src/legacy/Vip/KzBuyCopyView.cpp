#include "src/legacy/Vip/KzBuyCopyView.hpp"

#include "platform/engine/core/Node.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"

namespace {
constexpr double kWidth = 420, kHeight = 220;
constexpr double kTextSize = 20;
}  // namespace

void buy_copy(int stage_id) {
    auto packet = Packet::create(PT_STAGE_INCR_TIMES);
    packet->writeUint(static_cast<uint32_t>(stage_id));
    packet->writeUint(1);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

std::shared_ptr<KzBuyCopyView> KzBuyCopyView::create(int price, int stage_id) {
    auto view = std::shared_ptr<KzBuyCopyView>(new KzBuyCopyView(price, stage_id));
    view->build();
    return view;
}

void KzBuyCopyView::build() {
    name_ = "KzBuyCopyView";
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // Modal while open.
    set_enable_touch(true);
    register_touch_handler([](const std::string&, double, double, int) { return true; }, TOUCH_LAYER_TIPS);
    auto bg = KzUtil::create_bg1(kWidth * res, kHeight * res);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const double y = c.y + 30 * res;
    add_label_ttf("您将使用", kTextSize * res, {c.x - 60 * res, y}, KzColor::NORMAL, std::make_pair(1, 0.5));
    add_label_ttf(std::to_string(price_), kTextSize * res, {c.x - 40 * res, y}, KzColor::VALUE,
                  std::make_pair(0.5, 0.5));
    add_label_ttf("元宝", kTextSize * res, {c.x - 20 * res, y}, KzColor::NORMAL, std::make_pair(0, 0.5));
    add_label_ttf("增加一次挑战", kTextSize * res, {c.x + 30 * res, y}, KzColor::NORMAL,
                  std::make_pair(0, 0.5));
    const auto alive = life_token();
    buy_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (alive.expired()) return;
            const int stage = stage_id_;
            remove_from_parent();
            buy_copy(stage);
        },
        TOUCH_LAYER_TIPS - 1, std::string("购买"), kTextSize * res);
    buy_btn_->set_position(c.x, c.y - 50 * res);
    if (buy_btn_->core_) buy_btn_->core_->setName("buy_copy_buy");
    add_child(buy_btn_);
    close_btn_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) remove_from_parent();
        },
        TOUCH_LAYER_TIPS - 1);
    close_btn_->set_position(c.x + kWidth / 2 * res - 20 * res, c.y + kHeight / 2 * res - 20 * res);
    add_child(close_btn_, 10);
}

static KzModuleRegistrar registrar("legacy.Vip.KzBuyCopyView", [] { return std::any{}; });
