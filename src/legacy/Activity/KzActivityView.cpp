/*
 * Runs a tabbed window in which one tab's content exists at a time. create builds the frame and
 * then selects the first tab; select_tab drops the old tab's layer and pointers, makes a new layer
 * and lets one config method fill it. The gift tabs combine the controller's claimable lists with
 * the player's level and recharge total, read into level_ and pay_gold_, to set each claim button.
 * The update methods later change those buttons in place, and do nothing when their tab is not the
 * one shown. Button callbacks test the window's life token before they touch it.
 */
#include "src/legacy/Activity/KzActivityView.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Activity/KzActivityConfig.hpp"
#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzActivityFrame.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_activity_level.hpp"
#include "src/legacy/Data/prop_activity_pay.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Tips/KzItemTips.hpp"
#include "src/legacy/Vip/KzVipController.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureController.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureView.hpp"

namespace {

const utility::Trace log_view("[KzActivityView]");
constexpr double kTabColumn = 200;
constexpr double kTabStep = 80;
constexpr double kSlot = 64;
constexpr int kSlots = 6;

using activity_ui::fit;
using activity_ui::text;

// An item with ResId 1203 gives "1203.png"; an id missing from the item table gives an empty name.
std::string icon_frame(int64_t item_id) {
    const auto* row = propItem().get(item_id);
    return row ? std::to_string(row->ResId) + ".png" : std::string();
}

void open_item_tip(int64_t item, int64_t count, const LegacyPoint& at) {
    KzItemTips::open(static_cast<int>(item), static_cast<int>(count), LegacySize{300 * g_res, 220 * g_res}, at);
}

}  // namespace

// Being listed wins over everything else. For a player of level 30, an unlisted level 20 row
// counts as claimed and an unlisted level 40 row is hidden, but a listed row is enabled at any
// level.
KzActivityView::Claim KzActivityView::claim_state(bool listed, bool reached) {
    if (listed) return Claim::ENABLED;
    return reached ? Claim::CLAIMED : Claim::HIDDEN;
}

// The order matters: select_tab moves the marker to one of the tab buttons, and both come from
// configUI_frame. Plain `new` is used because make_shared cannot reach the private constructor.
std::shared_ptr<KzActivityView> KzActivityView::create() {
    auto view = std::shared_ptr<KzActivityView>(new KzActivityView());
    view->configUI_frame();
    view->select_tab(KzActivityConfig::FIRST_PAY);
    return view;
}

KzActivityView::KzActivityView() {
    name_ = "KzActivityView";
    // The size has to be set before configUI_frame runs, since build_frame places everything from
    // width_ and height_.
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    read_player();
    register_touch_func([](double, double) { return true; });
}

// Takes a snapshot that does not follow later changes, so the update methods for the gift lists
// call it again before they judge the rows. A missing player or value counts as 0, which hides
// every unlisted row with a threshold above 0.
void KzActivityView::read_player() {
    auto owner = kz_owner_model();
    level_ = owner ? owner->get_level().value_or(0) : 0;
    pay_gold_ = owner ? owner->get_pay_gold().value_or(0) : 0;
}

void KzActivityView::configUI_frame() {
    activity_ui::FrameOptions options;
    options.title = "运营活动";
    options.close_name = "yyactivity_close";
    options.on_close = [] {
        if (auto controller = kz_activity_controller()) controller->close_activity_view();
    };
    options.column_width = kTabColumn;
    options.row_step = kTabStep;
    for (const auto& tab : KzActivityConfig::tabs()) options.buttons.emplace_back(tab.Name, tab.Id);
    // The raw `this` relies on the expiry check that build_frame puts in front of the call.
    options.on_select = [this](int tab) { select_tab(tab); };
    options.marker_frame = "yyactivity_selected";
    auto frame = activity_ui::build_frame(*this, options);
    close_button_ = frame.close_button;
    // Kept in the order of KzActivityConfig::tabs(), so tab n has its button at index n - 1.
    tab_buttons_ = std::move(frame.buttons);
    select_bg_ = frame.marker;
}

// Must run while cur_activity_ still holds the tab being left, because that value decides whether
// the treasure hunt is told to close. Clearing the pointers and maps also matters:
// update_firstpayview and the gift code button take a null pointer as the sign that their tab is
// gone.
void KzActivityView::forget_tab() {
    if (cur_activity_ == KzActivityConfig::VIP_TREASURE)
        if (auto treasure = kz_vip_treasure_controller()) treasure->close_view();
    if (activity_layer_) activity_layer_->remove_from_parent();
    activity_layer_.reset();
    first_paygift_btn_.reset();
    cdkey_input_.reset();
    pay_reward_btn_.clear();
    level_reward_btn_.clear();
    treasure_view_.reset();
}

void KzActivityView::select_tab(int tab) {
    // cur_activity_ starts at 0, which is no tab, so the first selection made by create gets past
    // the comparison.
    if (tab < 1 || tab > static_cast<int>(KzActivityConfig::tabs().size()) || tab == cur_activity_) return;
    forget_tab();
    // Set only after forget_tab has used the old value. The config methods then add to
    // activity_layer_ without checking it, so the new layer must exist before the switch.
    cur_activity_ = tab;
    activity_layer_ = std::make_shared<KzLayer>();
    add_child(activity_layer_, 20);
    switch (tab) {
        case KzActivityConfig::FIRST_PAY:
            config_first_pay();
            break;
        case KzActivityConfig::CDKEY:
            config_cdkey();
            break;
        case KzActivityConfig::PAY_GIFT:
            config_pay_gift();
            break;
        case KzActivityConfig::LEVEL_UP:
            config_level_gift();
            break;
        default:
            config_treasure();
            break;
    }
    // Tab numbers start at 1 and the vector at 0: tab 3 reads index 2.
    const auto at = tab_buttons_[tab - 1]->get_point_position();
    select_bg_->set_position(at.x, at.y);
}

// ---- tab 1: the first-recharge gift ----

void KzActivityView::config_first_pay() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // The tab constants double as positions from 1 in tabs(), so the rows there must stay in the
    // constants' order.
    const auto& row = KzActivityConfig::tabs()[KzActivityConfig::FIRST_PAY - 1];
    auto& page = *activity_layer_;
    // The content's middle lies right of the window's centre by half the tab column and its gap:
    // (200 + 20) / 2 = 110 units.
    const double cx = c.x + (kTabColumn + 20) * res / 2;
    const double top = c.y + height_ / 2 - 65 * res;
    auto bg = std::make_shared<KzSprite>();
    bg->set_sprite_from_frame_name("yyactivity_payreward_bg");
    fit(*bg, CONTENT_WIDTH * res, CONTENT_HEIGHT * res);
    bg->set_anchor_point(0.5, 1);
    bg->set_position(cx, top);
    page.add_child(bg, 1);
    auto logo = std::make_shared<KzSprite>();
    logo->set_sprite_from_frame_name("yyactivity_payreward_logo");
    fit(*logo, 400 * res, 110 * res);
    logo->set_position(cx, top - 70 * res);
    page.add_child(logo, 2);
    auto desc = std::make_shared<KzLabelTTF>(row.descMsg.value_or(""), "Arial", 22.0,
                                             LegacySize{(CONTENT_WIDTH - 60) * res, 60 * res}, 1, 0);
    desc->set_anchor_point(0.5, 1);
    desc->set_position(cx, top - 140 * res);
    page.add_child(desc, 2);
    auto caption = text("活动奖励", 24, cx, top - 215 * res, 0.5);
    caption->set_color(KzColor::create(KzColor::TITLE));
    page.add_child(caption, 2);

    // Stays empty when the constant does not resolve or the item has no row; the page is then
    // drawn without icons.
    std::vector<KzIdCount> gift;
    if (const auto id = KzIdConst::resolve("II_GIFT_FIRST_01"))
        if (const auto* item = propItem().get(*id)) gift = item->contents;
    // Blank entries are removed before the layout, so that the row is centred on the icons really
    // drawn.
    std::vector<KzIdCount> shown;
    for (const auto& g : gift)
        if (g.id > 0 && g.count > 0) shown.push_back(g);
    const double step = (kSlot + 16) * res;
    // Icons are 80 units apart: three of them stand at cx - 80, cx and cx + 80. The cast to double
    // comes before the subtraction because an unsigned size of 0 minus 1 would wrap round to a
    // huge number.
    const double first = cx - (static_cast<double>(shown.size()) - 1) * step / 2;
    const auto alive = life_token();
    for (size_t i = 0; i < shown.size(); ++i) {
        const double x = first + static_cast<double>(i) * step, y = top - 285 * res;
        auto frame = std::make_shared<KzSprite>();
        frame->set_sprite_from_frame_name("frameui_square_bg");
        fit(*frame, kSlot * res, kSlot * res);
        frame->set_position(x, y);
        page.add_child(frame, 3);
        // The callback needs its own copy, since `shown` ends with this method while the button
        // lives on.
        const auto item = shown[i];
        auto icon = std::make_shared<KzButton>(
            "plist", icon_frame(item.id),
            [alive, item, x, y] {
                if (!alive.expired()) open_item_tip(item.id, item.count, {x, y});
            },
            TOUCH_LAYER_VIEW);
        fit(*icon, (kSlot - 8) * res, (kSlot - 8) * res);
        icon->set_position(x, y);
        if (icon->core()) icon->core()->setName("firstpay_item_" + std::to_string(i + 1));
        page.add_child(icon, 4);
    }

    auto owner = kz_owner_model();
    // Without a VIP level there is no claim button at all, and first_paygift_btn_ stays null.
    if (!owner || owner->get_vip().value_or(0) <= 0) return;
    std::vector<int> pending;
    if (auto vip = kz_vip_controller()) pending = vip->get_vip_gift_array();
    // Level 0 in the list stands for the first-recharge gift. If it is absent, or there is no VIP
    // controller, the button is shown disabled as already claimed.
    const bool claimable = std::find(pending.begin(), pending.end(), 0) != pending.end();
    first_paygift_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [alive] {
            if (alive.expired()) return;
            if (auto vip = kz_vip_controller())
                vip->receive_vip_gift(0);
            else
                log_view("the first-recharge gift: no VIP controller to claim it");
        },
        TOUCH_LAYER_VIEW, std::string(claimable ? "领取" : "已领取"), 24.0);
    first_paygift_btn_->set_position(cx, c.y - height_ / 2 + 55 * res);
    first_paygift_btn_->set_enable(claimable);
    if (first_paygift_btn_->core()) first_paygift_btn_->core()->setName("firstpay_claim");
    page.add_child(first_paygift_btn_, 5);
}

void KzActivityView::update_firstpayview() {
    // Null when another tab is shown or when config_first_pay made no button.
    if (!first_paygift_btn_) return;
    first_paygift_btn_->set_enable(false);
    first_paygift_btn_->set_string("已领取");
}

// ---- tab 2: gift codes ----

void KzActivityView::config_cdkey() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto& page = *activity_layer_;
    const double cx = c.x + (kTabColumn + 20) * res / 2;
    const double top = c.y + height_ / 2 - 65 * res;
    auto bg = std::make_shared<KzSprite>();
    bg->set_sprite_from_frame_name("yyactivity_payreward_bg");
    fit(*bg, CONTENT_WIDTH * res, CONTENT_HEIGHT * res);
    bg->set_anchor_point(0.5, 1);
    bg->set_position(cx, top);
    page.add_child(bg, 1);
    page.add_child(text("输入激活码获取大礼包", 26, cx, top - 110 * res, 0.5), 2);

    constexpr double kInputWidth = 380, kInputHeight = 50;
    const double y = top - 200 * res;
    // Draws one piece of the input box on the line y. The pieces are anchored at their left edge,
    // so each x is where the piece begins.
    auto frame = [&](const char* name, double x, double w) {
        auto s = std::make_shared<KzScale9Sprite>(name, LegacyRect{4, 4, 4, 4});
        s->set_content_size(w, kInputHeight * res);
        s->set_anchor_point(0, 0.5);
        s->set_position(x, y);
        page.add_child(s, 2);
    };
    // The middle piece is 380 units wide and starts 190 left of cx. The end pieces of 12 units
    // touch it on both sides, which makes the box 404 units wide.
    const double left = cx - kInputWidth / 2 * res;
    frame("frameui_input_left", left - 12 * res, 12 * res);
    frame("frameui_input_center", left, kInputWidth * res);
    frame("frameui_input_right", left + kInputWidth * res, 12 * res);
    // 370 units wide and shifted by 5, so the text keeps a small margin inside the 380-unit middle
    // piece.
    cdkey_input_ = std::make_shared<KzCursorTextField>(std::string("在此输入激活码"), (kInputWidth - 10) * res,
                                                       kInputHeight * res, 0, std::string("Arial"), 24.0);
    cdkey_input_->set_position(left + 5 * res, y - kInputHeight / 2 * res);
    if (auto scene = kz_current_scene()) cdkey_input_->set_cur_scene(scene.get());
    if (cdkey_input_->core()) cdkey_input_->core()->setName("cdkey_input");
    page.add_child(cdkey_input_, 3);

    const auto alive = life_token();
    auto claim = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            // The token is tested first because cdkey_input_ is read through `this`. The second
            // test covers a change of tab, after which forget_tab has cleared the field although
            // the window still lives.
            if (alive.expired() || !cdkey_input_) return;
            if (auto controller = kz_activity_controller()) controller->send_cdkey(cdkey_input_->get_string());
        },
        TOUCH_LAYER_VIEW, std::string("领取"), 24.0);
    claim->set_position(cx, y - 90 * res);
    if (claim->core()) claim->core()->setName("cdkey_claim");
    page.add_child(claim, 5);
}

void KzActivityView::update_cdkeyinput() {
    if (cur_activity_ == KzActivityConfig::CDKEY && cdkey_input_) cdkey_input_->set_string();
}

// ---- tabs 3 and 4: the gift lists ----

void KzActivityView::set_claim(KzSpriteButton& button, Claim state) {
    // All three properties are set on every call, so a button can go from any state to any other,
    // for example from hidden to enabled once the player reaches the row.
    button.set_visible(state != Claim::HIDDEN);
    button.set_enable(state == Claim::ENABLED);
    button.set_string(state == Claim::ENABLED ? "领取" : "已领取");
}

std::shared_ptr<KzLayerMask> KzActivityView::make_gift_list(size_t rows, double height) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // The same left edge as the headings of both gift tabs: 25 units of margin, the tab column of
    // 200 and a gap of 20, in all 245 units from the window's edge.
    const double left = c.x - width_ / 2 + (25 + kTabColumn + 20) * res;
    auto list = std::make_shared<KzLayerMask>(CONTENT_WIDTH * res, height, LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW);
    list->set_position(left, c.y - height_ / 2 + 25 * res);
    // The last argument grows with the rows: five rows give 30 + 5 × 80 = 430 units, more than the
    // 375 visible on the recharge tab. LINE_STEP also spaces the lines in add_gift_line, so both
    // follow one constant.
    list->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, (30 + LINE_STEP * static_cast<double>(rows)) * res);
    activity_layer_->add_child(list, 3);
    return list;
}

// The frames are drawn whatever the reward holds: two known items give two icons and four empty
// slots. Entries past the sixth are not drawn.
void KzActivityView::add_reward_slots(KzNode& parent, const std::vector<KzIdCount>& reward, double x, double y,
                                      KzLayerMask* list) {
    const double res = g_res;
    const auto alive = life_token();
    for (int j = 0; j < kSlots; ++j) {
        const double sx = x + (kSlot + 8) * res * j;
        auto frame = std::make_shared<KzSprite>();
        frame->set_sprite_from_frame_name("frameui_square_bg");
        fit(*frame, kSlot * res, kSlot * res);
        frame->set_position(sx, y);
        parent.add_child(frame, 1);
        // An item missing from the table leaves its slot empty; the items after it do not move up.
        if (j >= static_cast<int>(reward.size()) || !propItem().get(reward[j].id)) continue;
        const auto item = reward[j];
        auto icon = std::make_shared<KzSpriteButton>("plist", icon_frame(item.id), [alive, item, sx, y, list] {
            if (alive.expired()) return;
            // Converted at the moment of the tap, not when the icon is built, because the layer
            // may have scrolled in between. If the conversion yields nothing, the local point is
            // used.
            const LegacyPoint at = list ? list->layer_->convert_to_world_space({sx, y}).value_or(LegacyPoint{sx, y})
                                        : LegacyPoint{sx, y};
            open_item_tip(item.id, item.count, at);
        });
        fit(*icon, (kSlot - 10) * res, (kSlot - 10) * res);
        icon->set_position(sx, y);
        parent.add_child(icon, 2);
        if (list) list->add_array_object(icon);
    }
}

std::shared_ptr<KzSpriteButton> KzActivityView::add_gift_line(KzLayerMask& list, double height, size_t index,
                                                              const activity_ui::GiftLine& line) {
    return activity_ui::add_gift_line(list, height, LINE_STEP, CONTENT_WIDTH, index, line,
                                      [this, &list](const std::vector<KzIdCount>& reward, double x, double y) {
                                          add_reward_slots(*list.layer_, reward, x, y, &list);
                                      });
}

void KzActivityView::config_pay_gift() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto& page = *activity_layer_;
    const double left = c.x - width_ / 2 + (25 + kTabColumn + 20) * res;
    const double top = c.y + height_ / 2 - 65 * res;
    auto heading = text("累积达到一定额度，即可获得超级丰厚的奖励", 22, left + 10 * res, top - 20 * res);
    heading->set_color(KzColor::create(KzColor::TITLE));
    page.add_child(heading, 2);
    page.add_child(text("(当前充值:" + std::to_string(pay_gold_) + "元宝)", 20, left + 10 * res, top - 52 * res), 2);

    const auto& rows = propActivityPay();
    // The 75 units taken off leave room for the two heading lines above the list.
    const double height = CONTENT_HEIGHT * res - 75 * res;
    auto list = make_gift_list(rows.size(), height);
    const auto controller = kz_activity_controller();
    const auto alive = life_token();
    // The row's place in the table, counted from 1, not its key. The same number goes into the
    // controller's check, the claim request, the node name and pay_reward_btn_, so these must keep
    // to one count.
    int64_t number = 0;
    for (const auto& [key, row] : rows) {
        ++number;
        activity_ui::GiftLine line;
        line.caption = std::to_string(row.Gold) + "元宝";
        line.slots_x = 150 * res;
        line.reward = &row.Reward;
        line.button_name = "pay_reward_" + std::to_string(number);
        line.on_claim = [alive, number] {
            if (alive.expired()) return;
            if (auto c = kz_activity_controller()) c->send_pay_reward(number);
        };
        auto button = add_gift_line(*list, height, static_cast<size_t>(number - 1), line);
        const bool listed = controller && controller->check_current_pay_reward(number);
        // With 500 recharged, an unlisted row of 300 shows as claimed and one of 1000 has no
        // visible button.
        set_claim(*button, claim_state(listed, pay_gold_ >= row.Gold));
        pay_reward_btn_[number] = button;
    }
}

void KzActivityView::config_level_gift() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto& page = *activity_layer_;
    const double left = c.x - width_ / 2 + (25 + kTabColumn + 20) * res;
    const double top = c.y + height_ / 2 - 65 * res;
    auto heading = text("升级好礼: ", 22, left + 10 * res, top - 20 * res);
    heading->set_color(KzColor::create(KzColor::TITLE));
    page.add_child(heading, 2);
    page.add_child(text("每达到一个等级,就有大奖送给你", 20, left + 120 * res, top - 20 * res), 2);

    const auto& rows = propActivityLevel();
    // This heading takes a single line, so the list is 400 units high, 25 more than on the
    // recharge tab.
    const double height = CONTENT_HEIGHT * res - 50 * res;
    auto list = make_gift_list(rows.size(), height);
    const auto controller = kz_activity_controller();
    const auto alive = life_token();
    size_t n = 0;
    for (const auto& [key, row] : rows) {
        // Rows are known by their level here rather than by their place, so each level in the
        // table has to be distinct: it is the key in level_reward_btn_. `n` only sets the line's
        // position.
        const int64_t level = row.Level;
        activity_ui::GiftLine line;
        line.caption = std::to_string(level) + "级: ";
        line.slots_x = 110 * res;
        line.reward = &row.Reward;
        line.button_name = "level_reward_" + std::to_string(level);
        line.on_claim = [alive, level] {
            if (alive.expired()) return;
            if (auto c = kz_activity_controller()) c->send_level_reward(level);
        };
        auto button = add_gift_line(*list, height, n++, line);
        const bool listed = controller && controller->check_current_level_reward(level);
        set_claim(*button, claim_state(listed, level_ >= level));
        level_reward_btn_[level] = button;
    }
}

// Changes the states of the existing buttons and builds nothing anew, so the list keeps its scroll
// position. The player is read again because a level gained since the tab was opened can turn a
// hidden row into a reached one.
void KzActivityView::update_level_reward() {
    if (cur_activity_ != KzActivityConfig::LEVEL_UP) return;
    read_player();
    const auto controller = kz_activity_controller();
    for (const auto& [level, button] : level_reward_btn_)
        set_claim(*button, claim_state(controller && controller->check_current_level_reward(level), level_ >= level));
}

void KzActivityView::update_pay_reward() {
    if (cur_activity_ != KzActivityConfig::PAY_GIFT) return;
    read_player();
    const auto controller = kz_activity_controller();
    int64_t number = 0;
    for (const auto& [key, row] : propActivityPay()) {
        // Counts in the same table order as config_pay_gift, and before the lookup, so that a row
        // without a button does not shift the numbers of the rows after it.
        ++number;
        auto it = pay_reward_btn_.find(number);
        if (it == pay_reward_btn_.end()) continue;
        set_claim(*it->second,
                  claim_state(controller && controller->check_current_pay_reward(number), pay_gold_ >= row.Gold));
    }
}

// ---- tab 5: the treasure hunt ----

void KzActivityView::config_treasure() {
    auto treasure = kz_vip_treasure_controller();
    // Either a missing controller or a controller without a panel ends in null. The tab then stays
    // selected with an empty layer.
    treasure_view_ = treasure ? treasure->open_view() : nullptr;
    if (!treasure_view_) {
        log_view("the treasure hunt: no treasure-hunt panel to show");
        return;
    }
    activity_layer_->add_child(treasure_view_, 1);
}

void KzActivityView::close() {
    // Holds a reference to the window until this method ends, since closing may release the last
    // one held elsewhere.
    auto keep = self();
    // The tab goes first, so the treasure hunt is closed while its panel still belongs to the
    // window. The sheet's frames and picture leave the shared caches only after the window itself
    // has closed.
    forget_tab();
    KzLayerView::close();
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(RESOURCE_PATH) +
                                                                    KzActivityController::SHEET);
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) + KzActivityController::PICTURE);
}

static KzModuleRegistrar registrar("legacy.Activity.KzActivityView", [] { return std::any{}; });
