/*
 * Builds the player's header in the upper left corner of the HUD and keeps it current. build()
 * reads the starting values from the player and main partner models, then registers listeners for
 * later changes. Level and VIP changes come back to this object through set_level() and set_vip(),
 * while combat power goes through the layer manager. Without a player the header still appears,
 * with default values.
 */
#include "src/legacy/Hud/KzFigureHeadInfo.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_action_overview.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

namespace {

constexpr double kFontSize = 20;

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(name);
    return sprite;
}

// A node without a size counts as 0 x 0, so the layout sums below still work.
LegacySize size_of(const KzNode& node) {
    return node.get_content_size().value_or(LegacySize{});
}

}  // namespace

std::shared_ptr<KzFigureHeadInfo> KzFigureHeadInfo::create() {
    auto header = std::make_shared<KzFigureHeadInfo>();
    // build() calls shared_from_this(), which needs an owning shared_ptr; it therefore cannot run
    // inside the constructor.
    header->build();
    return header;
}

KzFigureHeadInfo::KzFigureHeadInfo() {
    name_ = "KzFigureHeadInfo";
}

void KzFigureHeadInfo::build() {
    auto mng = players();
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // build() returns.
    const auto& own = mng ? mng->get_player_owner_model() : nullptr;
    auto main = mng ? mng->get_main_partner_model() : nullptr;
    auto dispacher = KzSession::get<KzDispacher>("KzDispacher");
    // The listeners registered below may be called after the header is gone. A weak pointer lets
    // them notice that, and it does not keep the header alive.
    const std::weak_ptr<KzFigureHeadInfo> weak =
        std::static_pointer_cast<KzFigureHeadInfo>(shared_from_this());

    // The header layer claims no touch; the portrait handles its own.
    register_touch_handler([](const std::string&, double, double, int) { return false; }, TOUCH_LAYER_UI);

    // 1. The portrait of the own job; its tap slides the bottom bar.
    const int job = own ? own->job_.value_or(1) : 1;
    const auto* overview = prop_action_overview().get(job);
    portrait_ = std::make_shared<KzButton>(
        "plist", overview ? overview->portrait : "icon_portrait_L1",
        [] {
            // The UI layer is looked up at the tap, so the callback stores no pointer to it and
            // does nothing when it is absent.
            auto layers = kz_layer_mng();
            auto ui =
                layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
            if (ui) ui->update_bottomui_position();
        },
        TOUCH_LAYER_UI);
    // Empty handlers take the place of the button's own reaction to being pressed and released.
    portrait_->set_method("set_selected", [](KzEventDispatcher*, const KzArgs&) {});
    portrait_->set_method("set_unselected", [](KzEventDispatcher*, const KzArgs&) {});
    portrait_->set_anchor_point(0, 1);
    portrait_->set_position(g_pos_leftTop.x, g_pos_leftTop.y);
    add_child(portrait_, 2);
    // Kept for step 4, where the height gives the position of the level plate.
    const LegacySize portrait_size = size_of(*portrait_);

    // 2. The background beside it.
    auto info_bg = frame_sprite("frameui_info_bg");
    info_bg->set_anchor_point(0, 1);
    info_bg->set_position(g_pos_leftTop.x + 80, g_pos_leftTop.y);
    add_child(info_bg);

    // 3. Combat power.
    auto gs_title = std::make_shared<KzLabelTTF>("战力", "Arial", kFontSize);
    gs_title->set_anchor_point(0, 0.5);
    gs_title->set_color(KzColor::create(KzColor::TITLE));
    gs_title->set_position(g_pos_leftTop.x + 80 + 10, g_pos_leftTop.y - 20);
    add_child(gs_title, 1);
    gs_num_ = std::make_shared<KzLabelTTF>(" ", "Arial", kFontSize);
    gs_num_->set_anchor_point(0, 0.5);
    gs_num_->set_color(KzColor::create(KzColor::NORMAL));
    // Starts 3 units after the title, whose text must be set before it is measured. A title 40
    // wide puts the number at 80 + 10 + 40 + 3 = 133 from the left edge.
    gs_num_->set_position(gs_title->get_point_positionX() + size_of(*gs_title).width + 3,
                          gs_title->get_point_positionY());
    add_child(gs_num_, 1);
    // Without a main partner the number stays blank and no listener is registered.
    if (main) {
        gs_num_->set_string(std::to_string(main->gs_.value_or(0)));
        if (dispacher)
            dispacher->registe_partner_dispacher(main->partner_id_.value_or(0), KzAttrCode::GS,
                                                 [](int value) {
                                                     if (auto layers = kz_layer_mng())
                                                         layers->update_ui_gs_value(value);
                                                 });
    }

    // 4. The level, under the portrait's lower edge.
    auto level_bg = frame_sprite("frameui_headerbg");
    level_bg->set_anchor_point(0, 0.5);
    // Anchored at half its height, the plate straddles the portrait's lower edge: with the top at
    // 640 and a portrait 90 high, its middle is at 550.
    level_bg->set_position(g_pos_leftTop.x, g_pos_leftTop.y - portrait_size.height);
    add_child(level_bg, 3);
    level_num_ = std::make_shared<KzLabelTTF>("", "Arial", kFontSize);
    level_num_->set_color(KzColor::create(KzColor::NORMAL));
    level_num_->set_position(level_bg->get_point_positionX() + size_of(*level_bg).width / 2,
                             level_bg->get_point_positionY());
    add_child(level_num_, 4);
    // Shows the current level straight away; the listener below takes over for later changes.
    set_level(own ? own->level_.value_or(1) : 1);
    if (dispacher)
        dispacher->registe_dispacher(KzAttrCode::LV, [weak](int value) {
            if (auto h = weak.lock()) h->set_level(value);
        });

    // 5. VIP.
    viplogo_ = frame_sprite("vip_level_logo");
    viplogo_->set_position(g_pos_leftTop.x + 115, g_pos_leftTop.y - 40);
    add_child(viplogo_, 1);
    // A tap on the VIP mark opens the VIP window: a button of the same picture over the logo.
    vip_button_ = std::make_shared<KzButton>("plist", "vip_level_logo", [] { KzUIConfig::call("open_vip_view"); },
                                             TOUCH_LAYER_UI);
    vip_button_->set_method("set_selected", [](KzEventDispatcher*, const KzArgs&) {});
    vip_button_->set_method("set_unselected", [](KzEventDispatcher*, const KzArgs&) {});
    vip_button_->set_position(viplogo_->get_point_positionX(), viplogo_->get_point_positionY());
    if (vip_button_->core_) vip_button_->core_->setName("hud_vip");
    // Drawn over the logo (the level digits, added later, stay above it).
    add_child(vip_button_, 1);
    // Needs viplogo_ in its place, because set_vip() puts the digits relative to the logo.
    set_vip(own ? own->vip_.value_or(0) : 0);
    if (dispacher)
        dispacher->registe_dispacher(KzAttrCode::VIP, [weak](int value) {
            if (auto h = weak.lock()) h->set_vip(value);
        });
}

void KzFigureHeadInfo::set_level(int level) {
    // Does nothing while the label has not been made yet.
    if (level_num_) level_num_->set_string(std::to_string(level) + "级");
}

std::shared_ptr<KzSprite> KzFigureHeadInfo::config_vip_level(int vip) {
    return KzVipController::config_vip_level(vip);
}

void KzFigureHeadInfo::set_vip(int vip) {
    // The old digits have to go first, or the new ones would be drawn over them. The first call
    // finds none.
    if (vip_level_1_) vip_level_1_->remove_from_parent();
    vip_level_1_ = config_vip_level(vip);
    vip_level_1_->set_anchor_point(0, 0.5);
    const LegacyPoint logo = viplogo_->get_point_position();
    // The digits' left edge sits 25 to the right of the logo's position, so at 115 + 25 = 140 from
    // the screen's left edge.
    vip_level_1_->set_position(logo.x + 25, logo.y);
    // Same depth as the logo and its button but added after them, so the digits stay on top after
    // an update too.
    add_child(vip_level_1_, 1);
}

static KzModuleRegistrar registrar("legacy.Hud.KzFigureHeadInfo", [] { return std::any{}; });
