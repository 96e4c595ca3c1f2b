/*
 * Builds the two-card hub and turns its button presses into calls on the arena, shop and PvP
 * controllers. create runs the constructor and then config_view, which places the cards and the
 * buttons. The handlers that lead elsewhere first close the hub through the PvP controller, which
 * holds it, and then open the next window; the claim button leaves the hub open. The level check
 * of below_gate stands before the claim and the matching screen, not before the arena or the shop.
 */
#include "src/legacy/Pvp/KzPkView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Athletic/KzAthleticController.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopView.hpp"

namespace {

constexpr double kText = 20;
// The cross-server level when the feature table has no row for it.
constexpr int kJumpWarLevel = 40;

// Gives 0 when the player manager, the owner model or its level is not there, which counts as
// below any positive gate.
int own_level() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto own = players ? players->get_player_owner_model() : nullptr;
    return own ? own->get_val(KzAttrCode::LV).value_or(0) : 0;
}

void name_node(const std::shared_ptr<KzNode>& node, const std::string& name) {
    if (node && node->core()) node->core()->setName(name);
}

}  // namespace

std::shared_ptr<KzPkView> KzPkView::create() {
    // The constructor is private, so make_shared cannot reach it and plain new is used here.
    auto view = std::shared_ptr<KzPkView>(new KzPkView());
    view->config_view();
    return view;
}

KzPkView::KzPkView() {
    name_ = "KzPkView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
}

int KzPkView::jump_war_level() {
    // Looked up at each call. The fallback answers both when the id does not resolve and when the
    // table has no row for it.
    if (const auto id = KzIdConst::resolve("SYS_JUMP_WAR"))
        if (const auto* row = propOpen().get(*id)) return static_cast<int>(row->OpenValue);
    return kJumpWarLevel;
}

bool KzPkView::below_gate(const std::string& text) {
    const int gate = jump_war_level();
    // The gate level itself passes: with a gate of 40, a player of level 40 goes on, while one of
    // level 39 sees "40" followed by the text.
    if (own_level() >= gate) return false;
    show_floating_message(std::to_string(gate) + text);
    return true;
}

void KzPkView::config_view() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // Expires with the view. The button callbacks test it before they use the view, since a
    // callback may be held longer than the view lives.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [alive] {
            if (alive.expired()) return;
            // Closing goes through the controller, so that its pk_view_ is cleared together with
            // the window.
            if (auto controller = kz_pvp_controller()) controller->close_pk_view();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    name_node(close_button_, "pk_close");
    add_child(close_button_, 10);

    // Each card is centred in its half of the window: at a width of 850 and a g_res of 1 the
    // centres lie 212.5 to either side of the middle.
    const double left_x = c.x - width_ / 4, right_x = c.x + width_ / 4;
    config_card(left_x, "pk/pk_athletic_logobg.png", "封神台上封存着三界英雄的影像，留待后人挑战。", "离线竞技 1V1 对抗",
                {"frameui_silver", "frameui_xiuwei"});
    config_card(right_x, "pk/pk_pvp_logobg.png", "五百年前神魔大战撕裂出一片虚空战场。", "在线跨服竞技 1V1 对抗",
                {"frameui_xinfa", "frameui_silver", "frameui_shendan"});

    // The three buttons share one row, 50 units above the window's lower edge.
    const double button_y = c.y - height_ / 2 + 50 * res;
    athletic_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_athletic();
        },
        TOUCH_LAYER_VIEW - 1, std::string("进入"), kText * res);
    athletic_button_->set_position(left_x, button_y);
    name_node(athletic_button_, "pk_athletic");
    add_child(athletic_button_, 5);

    shop_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_shop();
        },
        TOUCH_LAYER_VIEW - 1, std::string("商店"), kText * res);
    // The right card holds two buttons, so they stand 90 units to either side of its centre; the
    // left card's single button sits on its centre.
    shop_button_->set_position(right_x - 90 * res, button_y);
    name_node(shop_button_, "pk_shop");
    add_child(shop_button_, 5);

    pvp_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_pvp();
        },
        TOUCH_LAYER_VIEW - 1, std::string("进入"), kText * res);
    pvp_button_->set_position(right_x + 90 * res, button_y);
    name_node(pvp_button_, "pk_pvp");
    add_child(pvp_button_, 5);

    pvp_lingqu_ = std::make_shared<KzButton>(
        "plist", "frameui_lingqu",
        [this, alive] {
            if (!alive.expired()) on_lingqu();
        },
        TOUCH_LAYER_VIEW - 1);
    pvp_lingqu_->set_position(right_x + width_ / 4 - 70 * res, c.y + 58 * res);
    name_node(pvp_lingqu_, "pk_lingqu");
    add_child(pvp_lingqu_, 6);
    const auto controller = kz_pvp_controller();
    // The state is taken once, while the window is being built, and a missing controller leaves
    // the button disabled. on_get_pvp_dayreward reaches the button later through pvp_lingqu_.
    pvp_lingqu_->set_enable(controller && controller->has_pvp_dayreward());
}

void KzPkView::config_card(double centre_x, const std::string& picture, const std::string& legend,
                           const std::string& subtitle, const std::vector<std::string>& rewards) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // At 850 by 490 and a g_res of 1 a card measures 395 by 430. The centres are 425 apart, which
    // leaves a gap of 30 between the two cards.
    const double card_w = width_ / 2 - 30 * res, card_h = height_ - 60 * res;
    auto frame = KzUtil::create_bg2(card_w, card_h);
    frame->set_position(centre_x, c.y - 10 * res);
    // Under the card's texts, which are added after it.
    add_child(frame);
    auto logo = std::make_shared<KzSprite>();
    logo->set_sprite_from_file(std::string(RESOURCE_PATH) + picture);
    logo->set_position(centre_x, c.y + 110 * res);
    add_child(logo, 2);
    add_label_ttf(legend, 18 * res, {centre_x, c.y - 10 * res}, KzColor::NORMAL, std::make_pair(0.5, 0.5),
                  LegacySize{card_w - 40 * res, 60 * res}, 1);
    add_label_ttf(subtitle, 22 * res, {centre_x, c.y - 60 * res}, KzColor::TITLE, std::make_pair(0.5, 0.5));
    // The row starts 30 units inside the card's left edge. The heading takes 60 and each icon 50,
    // so three icons begin 90, 140 and 190 units from that edge.
    double x = centre_x - card_w / 2 + 30 * res;
    const double y = c.y - 110 * res;
    add_label_ttf("奖励", kText * res, {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    x += 60 * res;
    for (const auto& frame_name : rewards) {
        add_sprite(frame_name, {x, y}, std::make_pair(0.0, 0.5), 3);
        x += 50 * res;
    }
}

void KzPkView::on_lingqu() {
    // The level is read at the press and not when the window is built, so a level gained while the
    // hub is open counts.
    if (below_gate("级开启跨服战后可每日领取跨服奖励")) return;
    // The button is not disabled here; on_get_pvp_dayreward does that when its message arrives.
    if (auto controller = kz_pvp_controller()) controller->get_pvp_dayreward();
}

void KzPkView::on_athletic() {
    // Closing drops the hub; it stays alive until its button's call returns. The hub puts no
    // gate on the arena.
    const auto keep = self();
    if (auto controller = kz_pvp_controller()) controller->close_pk_view();
    if (auto arena = kz_athletic_controller()) arena->do_athletic_quest();
}

void KzPkView::on_shop() {
    // Closing drops the hub; it stays alive until its button's call returns.
    const auto keep = self();
    if (auto controller = kz_pvp_controller()) controller->close_pk_view();
    auto shops = KzSession::get<KzShopController>(KzShopController::MEMBER);
    if (!shops) return;
    shops->open_shop();
    // The tab can be chosen only on a window that exists, so this comes after open_shop and is
    // skipped when no shop window came of it.
    if (shops->shop_view_) shops->shop_view_->config_goods(SHOP_TAB);
}

void KzPkView::on_pvp() {
    // Checked before the hub is closed, so a player below the level keeps the hub on screen under
    // the message.
    if (below_gate("级开启跨服战")) return;
    auto controller = kz_pvp_controller();
    if (!controller) return;
    // The controller drops its pointer in close_pk_view, so this one holds the view until the
    // handler returns.
    const auto keep = self();
    controller->close_pk_view();
    controller->syn_open_pvp_view();
}

static KzModuleRegistrar registrar("legacy.Pvp.KzPkView", [] { return std::any{}; });
