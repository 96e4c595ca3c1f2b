/*
 * Shows the escort set-up window and keeps its figures in step with the escort manager. build lays
 * out the portraits, labels and buttons once, and update_stage fills in everything that changes.
 * The start and refresh buttons only send requests through the escort controller. When the server
 * answers, the controller stores the new envoy and calls update_stage, so the window never guesses
 * a result.
 */
#include "src/legacy/Qujing/KzHusongView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Activity/KzActivityFrame.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/GlobalDefine.hpp"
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
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"
#include "src/legacy/Qujing/KzQujingStage.hpp"

namespace {

using activity_ui::text;

int64_t refresh_count() {
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    // Counts as 0 while the session has no count manager.
    return counts ? counts->get_count(COUNT_CTRL_QUJING_REFRESH) : 0;
}

std::shared_ptr<KzAlertController> alerts() {
    return KzSession::get<KzAlertController>(KzAlertController::MEMBER);
}

}  // namespace

std::shared_ptr<KzHusongView> KzHusongView::create() {
    auto view = std::shared_ptr<KzHusongView>(new KzHusongView());
    view->build();
    return view;
}

KzHusongView::KzHusongView() {
    name_ = "KzHusongView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    // Taken once when the window is made; update_stage reads the level from this model each time,
    // so a level gained while the window is open shows at the next update.
    player_model_ = players ? players->get_player_owner_model() : nullptr;
    // Envoys are numbered from 1, so the empty entry lets the envoy number serve as the index.
    envoy_names_.push_back("");
    for (int e = 1; e <= 5; ++e) envoy_names_.push_back(KzQujingMng::envoy_name(e));
    register_touch_func([](double, double) { return true; });
}

// The price is twice the count: n = 3 asks to pay 6 for the third refresh of the day.
std::string KzHusongView::refresh_question(int64_t n) {
    return "是否花费" + std::to_string(2 * n) + "元宝进行今日第" + std::to_string(n) + "次使者刷新";
}

void KzHusongView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const auto alive = life_token();
    const double top = c.y + height_ / 2;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);

    // 1. The title between two gold lines.
    add_child(text("护送取经", 30, c.x, top - 36 * res, 0.5), 5);
    for (const double side : {-1.0, 1.0}) {
        auto line = std::make_shared<KzSprite>();
        line->set_sprite_from_frame_name("qujing_gold_line");
        // One picture serves both sides; the right one is mirrored.
        if (side > 0) line->set_flipX(true);
        line->set_position(c.x + side * 170 * res, top - 36 * res);
        add_child(line, 4);
    }

    // 2. The drawn envoy.
    const double left = c.x - width_ / 2 + 40 * res;
    curr_stage_ttf_ = text("", 24, left, top - 85 * res);
    add_child(curr_stage_ttf_, 5);

    // 3. The five portraits, envoy 1 at the left.
    models_.resize(6);
    const double step = 118 * res;
    for (int e = 1; e <= 5; ++e) {
        auto model = std::make_shared<KzQujingStage>(e);
        // Envoy 3 stands in the middle. With a scale of 1 the offsets are -236, -118, 0, 118 and
        // 236.
        model->set_position(c.x + (e - 3) * step, top - 175 * res);
        add_child(model, 5);
        models_[e] = model;
    }

    // 4. Length and reward.
    add_child(text("护送时间: 15分钟", 22, left, top - 265 * res), 5);
    // Like the envoy and count labels, this starts empty and gets its text from update_stage.
    reward_ttf_ = text("", 22, left, top - 300 * res);
    add_child(reward_ttf_, 5);

    // 5. Start.
    auto start = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [alive] {
            if (alive.expired()) return;
            // Only asks the server to start; nothing in the window changes here.
            if (auto controller = kz_qujing_controller()) controller->sent_qujing_do();
        },
        TOUCH_LAYER_VIEW - 1, std::string("开始护送"), 24.0);
    start->set_position(c.x - 150 * res, c.y - height_ / 2 + 70 * res);
    if (start->core()) start->core()->setName("husong_start");
    add_child(start, 10);

    // 6. Refresh, with its count and the note beside it.
    auto refresh = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_refresh();
        },
        TOUCH_LAYER_VIEW - 1, std::string("刷新使者"), 24.0);
    refresh->set_position(c.x + 150 * res, c.y - height_ / 2 + 70 * res);
    if (refresh->core()) refresh->core()->setName("husong_refresh");
    add_child(refresh, 10);
    refresh_times_ttf_ = text("", 16, c.x + 215 * res, c.y - height_ / 2 + 70 * res, 0.5);
    add_child(refresh_times_ttf_, 11);
    auto note = text("(每天第一次刷新免费)", 16, c.x + 150 * res, c.y - height_ / 2 + 28 * res, 0.5);
    note->set_color(KzColor::create(KzColor::TITLE));
    add_child(note, 10);

    // 7. Close: the map below stays.
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, top - 20 * res);
    if (close_button_->core()) close_button_->core()->setName("husong_close");
    add_child(close_button_, 100);

    // Has to come last, since update_stage uses the three labels without testing them.
    update_stage();
}

// Rewrites all changing parts from the manager's current values, so calling it twice does no harm.
// Without a manager it shows envoy 1.
void KzHusongView::update_stage() {
    auto mng = kz_qujing_mng();
    const int stage = mng ? mng->qujing_stage_ : 1;
    for (int e = 1; e <= 5; ++e)
        if (models_[e]) models_[e]->set_selected(e == stage);
    refresh_times_ttf_->set_string("(" + std::to_string(refresh_count()) + ")");
    curr_stage_ttf_->set_string("当前使者: " + KzQujingMng::envoy_name(stage));
    // A missing player model or an unset level counts as level 1, so the reward line always has a
    // figure.
    const int level = player_model_ ? static_cast<int>(player_model_->level_.value_or(1)) : 1;
    reward_ttf_->set_string("护送奖励: " + std::to_string(KzQujingMng::reward_of(level, stage)) + "金币");
}

void KzHusongView::on_refresh() {
    auto flags = alerts();
    // Captures nothing and looks the controller up when it runs, so the confirmation may still use
    // it after this window has closed.
    auto send = [] {
        if (auto controller = kz_qujing_controller()) controller->sent_qujing_stage();
    };
    // An unset flag counts as false, so the question is asked until the player has ticked the box.
    if (flags && flags->get_noshow_alert(NOSHOW_KEY).value_or(false)) {
        send();
        return;
    }
    KzAlert::create(
        refresh_question(refresh_count()), ALERT_OKCANCEL, send,
        [] {
            // Clears the flag again, so that a box ticked in a dialogue that ends this way does
            // not silence the next question.
            if (auto f = alerts()) f->set_noshow_alert(NOSHOW_KEY, false);
        },
        std::nullopt, std::nullopt, true,
        [](bool value) {
            if (auto f = alerts()) f->set_noshow_alert(NOSHOW_KEY, value);
        });
}

void KzHusongView::close() {
    // Closing can drop the last owner of the view; this reference keeps the object alive until the
    // base close has returned.
    auto keep = self();
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Qujing.KzHusongView", [] { return std::any{}; });
