/*
 * Lays out a modal purchase box from text pieces and wires its two buttons. build centres the line
 * and stores the labels and buttons; close removes the box and then runs the close callback. The
 * buy button calls close before its own action, so the order is removal, close callback, purchase.
 */
#include "src/legacy/Vip/KzBuyDialog.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

namespace {
constexpr double kWidth = 460, kHeight = 220;
constexpr double kTextSize = 20, kNumberSize = 26;
}  // namespace

void KzBuyDialog::build(const std::string& node_prefix, const std::vector<Piece>& pieces,
                        std::function<void()> buy) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    set_enable_touch(true);
    register_touch_handler([](const std::string&, double, double, int) { return true; }, TOUCH_LAYER_TIPS);
    auto bg = KzUtil::create_bg1(kWidth * res, kHeight * res);
    bg->set_position(c.x, c.y);
    add_child(bg);

    // The line, centred: measure the pieces first, then lay them side by side.
    std::vector<std::shared_ptr<KzLabelTTF>> labels;
    // A number stands a blank's width apart from its neighbours.
    const double blank = kTextSize / 3 * res;
    // Both passes must count the same blanks or the line leaves the centre. With g_res 1 and
    // widths 80, 26 (large), 40 and 120, the total is 266 + 2 * 6.67 = 279.33, so x starts 139.67
    // left of the centre. The number lands at -53, the third piece at -20.33, and the line ends at
    // +139.67.
    double total = 0;
    for (const auto& piece : pieces) {
        auto label = std::make_shared<KzLabelTTF>(piece.text, "Arial", piece.large ? kNumberSize : kTextSize);
        label->set_color(KzColor::create(piece.highlight ? KzColor::VALUE : KzColor::NORMAL));
        total += label->get_content_size().value_or(LegacySize{}).width + (piece.large ? 2 * blank : 0);
        labels.push_back(label);
    }
    double x = c.x - total / 2;
    const double y = c.y + 30 * res;
    for (size_t k = 0; k < labels.size(); ++k) {
        auto& label = labels[k];
        if (pieces[k].large) x += blank;
        label->set_anchor_point(0, 0.5);
        label->set_position(x, y);
        add_child(label, 5);
        x += label->get_content_size().value_or(LegacySize{}).width + (pieces[k].large ? blank : 0);
    }
    line_ = labels;

    const auto alive = life_token();
    buy_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive, buy = std::move(buy)] {
            if (alive.expired()) return;
            // Copied out because close may destroy the button, and with it this lambda and its
            // captured buy.
            const auto then = buy;
            close();
            if (then) then();
        },
        TOUCH_LAYER_TIPS - 1, std::string("购买"), kTextSize * res);
    buy_btn_->set_position(c.x, c.y - 50 * res);
    if (buy_btn_->core_) buy_btn_->core_->setName(node_prefix + "_buy");
    add_child(buy_btn_);
    close_btn_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_TIPS - 1);
    // For the 460 by 220 box this is 210 right of and 90 above the centre, times g_res: 20 in from
    // both edges.
    close_btn_->set_position(c.x + kWidth / 2 * res - 20 * res, c.y + kHeight / 2 * res - 20 * res);
    if (close_btn_->core_) close_btn_->core_->setName(node_prefix + "_close");
    add_child(close_btn_, 10);
}

void KzBuyDialog::close() {
    // Removal may drop the last other owner; keep holds the box until the callback has returned.
    // The callback is copied too, so it may set a new one while it runs.
    auto keep = self();
    remove_from_parent();
    if (auto callback = close_callback_) callback();
}

