/*
 * Builds the result pop-up of a cross-server battle and closes it on a touch. create() constructs
 * the view and then lays out the panels, the portrait and the two labels, so set_view() can only
 * write into labels that already exist. show() hangs the view on the current scene, and the end of
 * a touch runs the callback before the view removes itself.
 */
#include "src/legacy/Pvp/KzPvpRewardView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

std::shared_ptr<KzPvpRewardView> KzPvpRewardView::create() {
    auto view = std::shared_ptr<KzPvpRewardView>(new KzPvpRewardView());
    view->config_view();
    return view;
}

KzPvpRewardView::KzPvpRewardView() {
    name_ = "KzPvpRewardView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // The handler holds a bare this, so it tests the life token first and does nothing once the
    // view is gone.
    const auto alive = life_token();
    register_touch_func([](double, double) { return true; }, {},
                        [this, alive](double, double) {
                            if (!alive.expired()) on_touch_ended();
                        });
}

void KzPvpRewardView::config_view() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // In units of g_res the inner panel is 370 x 240 and runs from 95 left of the centre to 275
    // right of it, which leaves the left side of the 600 wide panel to the portrait.
    auto inner = KzUtil::create_bg2(width_ - 230 * res, height_ - 60 * res);
    inner->set_position(c.x + 90 * res, c.y);
    // Under the two lines, which are added after it.
    add_child(inner);
    auto girl = std::make_shared<KzSprite>();
    girl->set_sprite_from_file(std::string(RESOURCE_PATH) + "partnerhalf/ziwei.png");
    girl->set_position(c.x - width_ / 2 + 100 * res, c.y);
    girl->set_editor(SCREEN, "girl");
    add_child(girl, 2);
    dialog_text_ = add_label_ttf(" ", 24 * res, {c.x + 90 * res, c.y + 40 * res}, KzColor::TITLE,
                                 std::make_pair(0.5, 0.5));
    dialog_text_->set_editor(SCREEN, "dialog_text");
    if (dialog_text_->core()) dialog_text_->core()->setName("pvp_reward_dialog");
    reward_ttf_ = add_label_ttf("获得：", 22 * res, {c.x + 90 * res, c.y - 40 * res}, KzColor::VALUE,
                                std::make_pair(0.5, 0.5));
    reward_ttf_->set_editor(SCREEN, "reward_ttf");
    if (reward_ttf_->core()) reward_ttf_->core()->setName("pvp_reward_line");
}

void KzPvpRewardView::show() {
    auto scene = kz_current_scene();
    // It comes in the battle scene, whose battle screen stands at STAGE_Z_ORDER: above that.
    if (scene) scene->add_child(self(), KzBattleField::STAGE_Z_ORDER + SHOW_LAYER_TOP);
}

void KzPvpRewardView::set_view(int result, std::optional<uint32_t> xinfa, std::optional<uint32_t> shendan) {
    if (result == 1) {
        dialog_text_->set_string(WIN_TEXT);
    } else {
        dialog_text_->set_string(LOSE_TEXT);
        if (auto battles = kz_battle_controller()) battles->set_fail_flag(true);
    }
    // An absent reward is left out, while a present 0 is still printed: 30 and nothing give "获得:
    // 心法30".
    std::string line = "获得:";
    if (xinfa) line += "    心法" + std::to_string(*xinfa);
    if (shendan) line += "    神丹" + std::to_string(*shendan);
    reward_ttf_->set_string(line);
}

void KzPvpRewardView::on_touch_ended() {
    // The callback may drop the last outside reference to this view; this one keeps it alive until
    // remove_from_parent() has returned. The callback is copied as well, so replacing callback_
    // while it runs does not destroy it.
    const auto keep = self();
    if (auto callback = callback_) callback();
    remove_from_parent();
}

static KzModuleRegistrar registrar("legacy.Pvp.KzPvpRewardView", [] { return std::any{}; });
