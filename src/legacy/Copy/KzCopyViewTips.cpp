/*
 * Builds the pop-up that describes one stage and lets the player enter it, sweep it or buy more
 * attempts. create makes the framed window, then config_normal_copy or config_elite_copy fills it;
 * both start with config_battle_copy, which stores the stage and its table row and lays out the
 * title and rewards. The elite form adds the day's attempts, which update_elite_copy writes to the
 * labels and keeps in buy_num_ and max_buy_num_ for buy. The buttons lead to the layer manager,
 * the hook, VIP and scene controllers, or a dialog on the current scene.
 */
#include "src/legacy/Copy/KzCopyViewTips.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Copy/KzStageAttempts.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hook/KzHookController.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Vip/KzBuyCopyView.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

namespace {

const utility::Trace log_tips("[KzCopyViewTips]");
constexpr double kTextSize = 20;

// Goes through the layer manager instead of a pointer to the pop-up, so callbacks can use it
// without capturing the window.
void remove_tips() {
    if (auto layers = kz_layer_mng()) layers->remove_tips();
}

}  // namespace

// Two steps: the constructor only sets sizes and looks up the player, and the frame is built once
// a shared_ptr owns the object. The contents come later, from one of the config methods.
std::shared_ptr<KzCopyViewTips> KzCopyViewTips::create(double width, double height) {
    auto tips = std::shared_ptr<KzCopyViewTips>(new KzCopyViewTips(width, height));
    tips->build_frame();
    return tips;
}

KzCopyViewTips::KzCopyViewTips(double width, double height) : width_(width), height_(height) {
    name_ = "KzCopyViewTips";
    // Without a player manager the model stays empty; the later readers then take VIP level 0 and
    // power 0.
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
        player_model_ = players->get_player_owner_model();
}

void KzCopyViewTips::build_frame() {
    // The window's own space runs from its lower left corner; touches inside it are its own.
    set_content_size(width_, height_);
    set_enable_touch(true);
    const auto alive = life_token();
    // Claims only the began phase, and only inside the window. A touch outside it gets false and
    // is left unclaimed by this handler.
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            return !alive.expired() && phase == "began" && is_in_pos(x, y);
        },
        TOUCH_LAYER_TIPS);
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(width_ / 2, height_ / 2);
    add_child(bg);
    // Just below the middle of the screen.
    set_position(g_pos_center.x - width_ / 2, g_pos_center.y - height_ / 2 - 40 * g_res);
    // The action captures nothing of this window, so it needs no life token.
    close_btn_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close", [] { remove_tips(); }, TOUCH_LAYER_TIPS);
    close_btn_->set_position(width_ - 20 * g_res, height_ - 20 * g_res);
    if (close_btn_->core_) close_btn_->core_->setName("copy_tips_close");
    add_child(close_btn_, 10);
}

// Text only: nothing is charged here, and enter() tests ENTER_POWER, not these figures. Any other
// type, such as the -1 passed for a stage without a table row, gets a single space, so the label
// is still made but shows nothing.
std::string KzCopyViewTips::power_text(int64_t stage_type) {
    switch (stage_type) {
        case 0:
        case 1:
            return "(挑战成功会消耗 5 体力点)";
        case STAGE_TYPE_ELITE:
            return "(挑战成功会消耗 10 体力点)";
        case STAGE_TYPE_MOW:
            return "(挑战成功会消耗 20 体力点)";
        default:
            return " ";
    }
}

// The common part of both forms, to be called first: it sets stage_ and prop_stage_ and creates
// the reward logos and labels that config_elite_copy moves afterwards. A stage without a table row
// still gets a window, with an empty title and rewards of 0.
void KzCopyViewTips::config_battle_copy(const KzStageRecord& stage) {
    const double res = g_res;
    stage_ = stage;
    prop_stage_ = propStage().get(stage.stage_id_);
    auto inner = KzUtil::create_bg2(width_ - 30 * res, height_ - 100 * res);
    inner->set_position(width_ / 2, height_ / 2 + 10 * res);
    add_child(inner);
    const LegacyPoint title_at{width_ / 2, height_ - 30 * res};
    KzLayerView::config_button_bg(*this, KzResourceName::BUTTONBG_1, 260 * res, 44 * res, title_at);
    auto title = add_label_ttf(prop_stage_ ? prop_stage_->Name : "", 24 * res, title_at, KzColor::TITLE,
                               std::make_pair(0.5, 0.5));
    if (title->core_) title->core_->setName("copy_tips_title");
    const double left = 50 * res;
    double y = height_ - 90 * res;
    add_label_ttf("副本奖励: ", kTextSize * res, {left, y}, KzColor::TITLE, std::make_pair(0, 0.5));
    add_label_ttf(power_text(prop_stage_ ? prop_stage_->StageType : -1), kTextSize * res,
                  {left + 110 * res, y}, KzColor::NORMAL, std::make_pair(0, 0.5));
    y -= 60 * res;
    // Each row points at the members to fill, so one loop can create all three rewards and still
    // leave them reachable for a later move.
    struct Reward {
        const char* frame;
        int64_t value;
        std::shared_ptr<KzSprite>* logo;
        std::shared_ptr<KzLabelTTF>* label;
    };
    const Reward rewards[] = {
        {"frameui_silver", prop_stage_ ? prop_stage_->Gold_1 : 0, &goldlogo_, &drop_gold_ttf_},
        {"frameui_exp", prop_stage_ ? prop_stage_->StageExp_1 : 0, &explogo_, &drop_exp_ttf_},
        {"frameui_xiuwei", prop_stage_ ? prop_stage_->Xiuwei_1 : 0, &xiuweilogo_, &drop_xiuwei_ttf_},
    };
    double x = left;
    // With g_res at 1 the rewards start at x = 50, 240 and 430, all at 150 below the window's top.
    for (const auto& r : rewards) {
        *r.logo = add_sprite(r.frame, {x, y}, std::make_pair(0.0, 0.5));
        *r.label = add_label_ttf(kz_number_text(static_cast<double>(r.value)), kTextSize * res, {x, y},
                                 KzColor::VALUE, std::make_pair(0, 0.5));
        // The label was created on the logo's own point; this moves it clear, now that the logo's
        // width can be asked.
        place_reward(**r.logo, **r.label, {x, y});
        x += 190 * res;
    }
}

// The point is the left end of the pair: both parts were created with a left-middle anchor. The
// number follows the logo's width plus a gap of 8, so a logo 40 wide at x = 50 puts it at 98
// (g_res 1). A logo that reports no size counts as 40 wide.
void KzCopyViewTips::place_reward(KzSprite& logo, KzLabelTTF& label, const LegacyPoint& at) {
    logo.set_point_position(at);
    label.set_point_position(
        {at.x + logo.get_content_size().value_or(LegacySize{40, 0}).width + 8 * g_res, at.y});
}

std::shared_ptr<KzButton> KzCopyViewTips::add_button(const std::string& text, std::function<void()> act,
                                                     double x) {
    auto b = std::make_shared<KzButton>("plist", "frameui_normalbutton", std::move(act), TOUCH_LAYER_TIPS - 1,
                                        text, kTextSize * g_res);
    b->set_position(x, 45 * g_res);
    add_child(b, 5);
    return b;
}

void KzCopyViewTips::add_brother_button(double x) {
    // The companion window (buy a companion, send it to fight or let it rest); off once the
    // day's invitations have reached the limit. The pop-up stays open under the window, which
    // opens on the top layer, and is there again when the window closes.
    brother_btn_ = add_button(
        "伙伴", [] { open_brother(); }, x);
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    // Without a count manager the limit cannot be checked and the button stays on.
    if (counts && counts->get_count(COUNT_CTRL_BROTHER) >= BROTHER_LIMIT) brother_btn_->set_enable(false);
    if (brother_btn_->core_) brother_btn_->core_->setName("copy_tips_brother");
}

// Elite stages need this button before update_elite_copy runs, which returns at once without it
// and otherwise turns it on or off by the attempts left.
void KzCopyViewTips::add_enter_button(double x) {
    const auto alive = life_token();
    enter_btn_ = add_button(
        "进入",
        [this, alive] {
            if (!alive.expired()) enter();
        },
        x);
    if (enter_btn_->core_) enter_btn_->core_->setName("copy_tips_enter");
}

// Three buttons on one line: companion at the left, sweep in the middle, enter at the right, 200
// (times g_res) apart.
void KzCopyViewTips::config_normal_copy(const KzStageRecord& stage) {
    config_battle_copy(stage);
    const double res = g_res;
    const uint32_t stage_id = stage.stage_id_;
    add_brother_button(width_ / 2 - 200 * res);
    hook_btn_ = add_button(
        "扫荡",
        [stage_id] {
            remove_tips();
            if (auto hook = kz_hook_controller()) hook->open_view(static_cast<int>(stage_id));
        },
        width_ / 2);
    // The stage the running main quest asks the player to clear cannot be swept.
    auto quests = kz_quest_controller();
    const auto& main = quests ? quests->cur_main_quest_ : nullptr;
    const auto* main_row = main ? propQuest().get(main->id_) : nullptr;
    // The id is compared with the first RunData value of the quest's row: if that is 12, the
    // pop-up of stage 12 has the button off and that of stage 13 has it on. With no main quest, or
    // no row for it, the button stays on.
    if (main_row && main_row->RunData[0] == static_cast<int64_t>(stage_id)) hook_btn_->set_enable(false);
    if (hook_btn_->core_) hook_btn_->core_->setName("copy_tips_hook");
    add_enter_button(width_ / 2 + 200 * res);
}

// Reuses the common layout, then moves the rewards into the left half to make room for the
// attempts. The order matters: the rewards must exist before they are placed, and the number
// labels and the enter button before update_elite_copy fills them.
void KzCopyViewTips::config_elite_copy(const KzStageRecord& stage) {
    config_battle_copy(stage);
    const double res = g_res;
    const double left = 50 * res, row = height_ - 150 * res;
    // Silver and experience side by side, cultivation below silver.
    place_reward(*goldlogo_, *drop_gold_ttf_, {left, row});
    // Closer than the 190 step of the common layout, so that the pair ends before the right half
    // begins to fill.
    place_reward(*explogo_, *drop_exp_ttf_, {left + 160 * res, row});
    place_reward(*xiuweilogo_, *drop_xiuwei_ttf_, {left, row - 50 * res});

    // The day's attempts on the right half.
    const double right = width_ / 2 + 40 * res;
    add_label_ttf("挑战次数: ", kTextSize * res, {right, row + 10 * res}, KzColor::TITLE,
                  std::make_pair(0, 0.5));
    // The meeting line of captions and numbers: captions are anchored by their right end and
    // numbers by their left, so a longer number grows to the right and never into its caption.
    const double value_x = right + 140 * res;
    add_label_ttf("剩余次数: ", kTextSize * res, {value_x, row - 30 * res}, KzColor::TITLE,
                  std::make_pair(1, 0.5));
    // Created with a space as a placeholder; update_elite_copy below writes the number.
    tiaozhan_num_ = add_label_ttf(" ", kTextSize * res, {value_x, row - 30 * res}, KzColor::VALUE,
                                  std::make_pair(0, 0.5));
    if (tiaozhan_num_->core_) tiaozhan_num_->core_->setName("copy_tips_left");
    add_label_ttf("购买次数: ", kTextSize * res, {value_x, row - 70 * res}, KzColor::TITLE,
                  std::make_pair(1, 0.5));
    goumai_num_ = add_label_ttf(" ", kTextSize * res, {value_x, row - 70 * res}, KzColor::VALUE,
                                std::make_pair(0, 0.5));
    if (goumai_num_->core_) goumai_num_->core_->setName("copy_tips_bought");

    add_brother_button(width_ / 2 - 200 * res);
    add_enter_button(width_ / 2 + 200 * res);
    // Fills both numbers and sets the enter button at once, so the window does not open with
    // blanks. It can be called again whenever the counts change.
    update_elite_copy();

    // The buy button above the enter button, at the end of the purchases line.
    const auto alive = life_token();
    buy_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_square_btn",
        [this, alive] {
            if (!alive.expired()) buy();
        },
        TOUCH_LAYER_TIPS - 1);
    add_plus_sign(*buy_btn_);
    buy_btn_->set_position(width_ - 80 * res, row - 70 * res);
    if (buy_btn_->core_) buy_btn_->core_->setName("copy_tips_buy");
    add_child(buy_btn_, 5);
}

// For a pop-up set up by config_elite_copy only: the two number labels exist nowhere else and are
// used unchecked. Attempts are looked up by the stage's type and the player's VIP level, not by
// the single stage. With none left the enter button goes off; 1 bought of 3 reads "1/3".
void KzCopyViewTips::update_elite_copy() {
    if (!prop_stage_ || !enter_btn_) return;
    const int vip = player_model_ ? player_model_->get_vip().value_or(0) : 0;
    const auto a = KzStageAttempts::of(prop_stage_->StageType, vip);
    enter_btn_->set_enable(a.left > 0);
    tiaozhan_num_->set_string(std::to_string(a.left));
    goumai_num_->set_string(std::to_string(a.bought) + "/" + std::to_string(a.max));
    // Kept for buy(), which works from these figures and does not count anew. Until they are set,
    // as for a stage without a table row, buy() does nothing.
    buy_num_ = a.bought;
    max_buy_num_ = a.max;
}

// Opens the purchase dialog, or says that the day's purchases are used up. Nothing is bought or
// counted here, so the figures on the window change only when update_elite_copy runs again.
void KzCopyViewTips::buy() {
    if (!buy_num_ || !max_buy_num_) return;
    if (*buy_num_ >= *max_buy_num_) {
        if (auto layers = kz_layer_mng()) layers->show_message("今天的购买次数已经用完");
        return;
    }
    // The dialog names this price; the server charges the kind's own.
    auto dialog = KzBuyCopyView::create(buy_price(*buy_num_), static_cast<int>(stage_.stage_id_));
    // The dialog hangs on the scene, not on this pop-up, so it is not a child that goes away with
    // the window.
    if (auto scene = kz_current_scene()) scene->add_child(dialog, SHOW_LAYER_TOP);
}

// Sends the request to enter once the player has the power for it; exactly ENTER_POWER is enough.
// Too little opens an alert whose OK button leads to buying power, and no request is sent. The
// attempts left are not tested here: on elite stages the disabled button stands for that. The
// pop-up is not closed by this method.
void KzCopyViewTips::enter() {
    const int power = player_model_ ? player_model_->get_power() : 0;
    if (power < ENTER_POWER) {
        KzAlert::create(
            "体力不足，请购买体力！", ALERT_OKCANCEL,
            [] {
                if (auto vip = kz_vip_controller()) vip->open_buypower_view();
            }, {},
            std::string("购买"), std::string("取消"));
        return;
    }
    if (auto scenes = kz_scene_controller()) scenes->send_enter_stage(static_cast<int>(stage_.stage_id_));
}

// Runs during static initialisation and enters the module under its name. The function it hands
// over yields an empty std::any, so the entry carries no value.
static KzModuleRegistrar registrar("legacy.Copy.KzCopyViewTips", [] { return std::any{}; });

// Centres a plus on the button and fits it by the tighter side, at 60 percent. A 60 by 40 button
// and a 30 by 40 picture give ratios 2 and 1, so the scale is 0.6 and the plus shows as 18 by 24.
void add_plus_sign(KzButton& button) {
    const auto size = button.get_content_size().value_or(LegacySize{});
    auto plus =
        button.add_sprite("frameui_add_sprite", {size.width / 2, size.height / 2}, std::make_pair(0.5, 0.5));
    // The size test guards the divisions; a picture without a size keeps its own scale.
    if (const auto p = plus->get_content_size(); p && p->width > 0 && p->height > 0)
        plus->set_scale(0.6 * std::min(size.width / p->width, size.height / p->height));
}
