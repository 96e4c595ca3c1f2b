/*
 * Draws the companion picker and reports the choice. config_view() builds the window around the
 * screen centre: background, highlight, one row per candidate, price line and two buttons. A touch
 * goes through on_touch_begin() to choose(), which stores the number in cur_idx_ and moves the
 * highlight; the invite button then passes cur_idx_ to invite_callback_. brothers_ ties each
 * number to its row, for hit testing as well as for placing the highlight.
 */
#include "src/legacy/BattleAssist/KzBattleAssistView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/BattleAssist/KzBattleAssistController.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// A candidate's row.
constexpr double kRowWidth = 460;
constexpr double kRowHeight = 100;
constexpr double kRowGap = 10;

void name_node(KzNode& node, const std::string& name) {
    if (node.core()) node.core()->setName(name);
}

}  // namespace

const KzBattleAssistView::Candidate& KzBattleAssistView::candidate(int number) {
    static const Candidate rows[] = {
        {"大师兄", "待俺老孙前来助你", "frameui_assist_brother1"},
        {"二师兄", "不要邀请我，我想睡觉，哼哧哼哧......", "frameui_assist_brother2"},
        {"沙师弟", "小兄弟，有什么让我老沙帮忙的啊？", "frameui_assist_brother3"},
    };
    // Numbers count from 1 and are clamped, so 0 gives the first row and 9 the third; the table
    // must hold at least CANDIDATES rows.
    return rows[std::clamp(number, 1, KzBattleAssistController::CANDIDATES) - 1];
}

// The three arguments are ignored; the size comes from WIDTH and HEIGHT and must be set before
// config_view() reads it.
KzBattleAssistView::KzBattleAssistView(double, double, int) {
    name_ = "KzBattleAssistView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    config_view();
}

void KzBattleAssistView::config_view() {
    const auto c = g_pos_center;
    const double res = g_res;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // The button callbacks capture a bare this, so each checks this token first in case a press
    // arrives after the view is gone.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    name_node(*close_button_, "assist_close");
    add_child(close_button_, 100);

    select_sprite_ = std::make_shared<KzSprite>();
    select_sprite_->set_sprite_from_frame_name("frameui_assist_select");
    // The highlight frame is stretched over a row.
    const double row_w = kRowWidth * res, row_h = kRowHeight * res;
    // The size check prevents a division by zero for a missing or empty frame; a frame 230 wide in
    // a row of 460 gets scaleX 2.
    if (const auto frame = select_sprite_->get_content_size(); frame && frame->width > 0 && frame->height > 0) {
        select_sprite_->set_scaleX(row_w / frame->width);
        select_sprite_->set_scaleY(row_h / frame->height);
    }
    // Parked far outside the window until choose() puts it on a row.
    select_sprite_->set_position(-999, -999);
    add_child(select_sprite_, 5);  // over the row's inset, under its contents

    // At g_res 1 the row centres lie 95, 205 and 315 below the window's upper edge: 45 of margin,
    // half a row of 50, then steps of 110.
    double top = c.y + height_ / 2 - 45 * res;
    for (int n = 1; n <= KzBattleAssistController::CANDIDATES; ++n) {
        const Candidate& who = candidate(n);
        const double y = top - row_h / 2;
        auto row = KzUtil::create_bg2(row_w, row_h);
        row->set_anchor_point(0.5, 0.5);
        row->set_position(c.x, y);
        name_node(*row, "assist_brother_" + std::to_string(n));
        add_child(row, 4);
        // The key is the candidate number that the callback receives, not a zero-based index.
        brothers_[n] = row;
        const double left = c.x - row_w / 2;
        auto icon_bg = std::make_shared<KzSprite>();
        icon_bg->set_sprite_from_frame_name("frameui_assist_brother_bg");
        icon_bg->set_position(left + 55 * res, y);
        add_child(icon_bg, 6);
        auto picture = std::make_shared<KzSprite>();
        picture->set_sprite_from_frame_name(who.picture);
        picture->set_scale(0.9);
        picture->set_position(left + 55 * res, y);
        add_child(picture, 7);
        auto name = std::make_shared<KzLabelTTF>(std::string(who.name), "Arial", 25.0);
        name->set_anchor_point(0, 0.5);
        name->set_position(left + 108 * res, y + 24 * res);
        add_child(name, 7);
        // At g_res 1 the text starts 108 from the row's left edge and is 348 wide, so it ends 4
        // short of the right edge.
        const LegacySize text_box{row_w - 112 * res, 50 * res};
        auto description = std::make_shared<KzLabelTTF>("\"" + std::string(who.description) + "\"", "Arial",
                                                         20.0, text_box, 0);
        description->set_anchor_point(0, 0.5);
        description->set_position(left + 108 * res, y - 18 * res);
        add_child(description, 7);
        top -= row_h + kRowGap * res;
    }

    const double bottom = c.y - height_ / 2;
    auto price_label = std::make_shared<KzLabelTTF>(std::string("花费礼券:"), "Arial", 22.0);
    price_label->set_anchor_point(0, 0.5);
    price_label->set_position(c.x - width_ / 2 + 30 * res, bottom + 62 * res);
    add_child(price_label, 7);
    // Read once while the window is built; a later change of the count does not reach this label.
    gold_ttf_ = std::make_shared<KzLabelTTF>(std::to_string(KzBattleAssistController::price()), "Arial", 22.0);
    gold_ttf_->set_anchor_point(0, 0.5);
    gold_ttf_->set_position(c.x - width_ / 2 + 135 * res, bottom + 62 * res);
    name_node(*gold_ttf_, "assist_price");
    add_child(gold_ttf_, 7);
    auto voucher = std::make_shared<KzSprite>();
    voucher->set_sprite_from_frame_name("frameui_bind_gold");
    kz_fit_height(*voucher, 26 * res);  // as high as the price's line, so that its glyphs read
    voucher->set_position(c.x - width_ / 2 + 195 * res, bottom + 62 * res);
    add_child(voucher, 7);
    auto free_note = std::make_shared<KzLabelTTF>(std::string("(挑战失败无需任何花费)"), "Arial", 20.0);
    free_note->set_anchor_point(0, 0.5);
    free_note->set_position(c.x - width_ / 2 + 30 * res, bottom + 30 * res);
    add_child(free_note, 7);

    invite_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (alive.expired()) return;
            // The callback is copied so that it outlives the view if the call closes it; cur_idx_
            // is passed unchecked, and the receiver handles a missing choice.
            if (auto invite = invite_callback_) invite(cur_idx_);
        },
        TOUCH_LAYER_VIEW - 1, std::string("确定邀请"), 22.0);
    invite_button_->set_position(c.x + width_ / 2 - 100 * res, bottom + 50 * res);
    name_node(*invite_button_, "assist_invite");
    add_child(invite_button_, 10);
}

bool KzBattleAssistView::on_touch_begin(double x, double y) {
    // A touch that hits no row keeps the earlier choice and is still claimed by the return value.
    for (const auto& [number, row] : brothers_)
        if (row->is_in_pos(x, y)) choose(number);
    return true;
}

void KzBattleAssistView::choose(int number) {
    const auto it = brothers_.find(number);
    // An unknown number changes nothing, so cur_idx_ and the highlight stay in step.
    if (it == brothers_.end()) return;
    cur_idx_ = number;
    select_sprite_->set_point_position(it->second->get_point_position());
}

static KzModuleRegistrar registrar("legacy.BattleAssist.KzBattleAssistView", [] { return std::any{}; });
