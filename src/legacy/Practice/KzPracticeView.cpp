/*
 * Lays out the practice window and shows the figures the controller computes. A server time enters
 * through update_practice, which sets the maximum and has the controller start its ticker; the
 * ticker then calls show_figures once a second. The window also listens for level changes while it
 * is open and closes itself on one. Closing has to give that registration back before the base
 * class finishes the job.
 */
#include "src/legacy/Practice/KzPracticeView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Practice/KzPracticeController.hpp"

nlohmann::json KzPracticeView::NEW_GUIDE_FLAG;

namespace {

constexpr double kTextSize = 20;
constexpr double kHintSize = 17;

std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}

}  // namespace

std::shared_ptr<KzPracticeView> KzPracticeView::create() {
    auto view = std::shared_ptr<KzPracticeView>(new KzPracticeView());
    view->build();
    return view;
}

KzPracticeView::KzPracticeView() {
    name_ = "KzPracticeView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // Answers true for every point, inside the frame or outside it.
    register_touch_func([](double, double) { return true; });
}

void KzPracticeView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    // Turns layout coordinates, counted from the window's lower left corner, into screen ones. At
    // a scale of 2, at(60, 205) lies 120 right of the left edge and 410 above the bottom.
    const auto at = [&](double x, double y) { return LegacyPoint{left + x * res, bottom + y * res}; };
    add_window_frame("practice_close");
    add_label_ttf("修炼", 24 * res, at(WIDTH / 2, HEIGHT - 30), KzColor::TITLE, std::make_pair(0.5, 0.5));

    // The practice ball: the full picture as a bar over the empty one, filling from the bottom.
    const LegacyPoint ball_at = at(WIDTH / 2, 300);
    add_sprite("practice_ball1", ball_at, std::make_pair(0.5, 0.5));
    // The bar starts at its bottom edge, and the last pair lets it change in height but not in
    // width.
    proce_ball_ = kz_make_progress("practice_ball2", KzProgressType::BAR, 0, {0.5, 0}, {0, 1});
    // The progress bar is an engine node, so it is wrapped in a KzNode to be added like the other
    // children. Its z-order of 1 is given explicitly to lie over the empty ball.
    auto ball = std::make_shared<KzNode>();
    ball->set_core(proce_ball_);
    ball->set_anchor_point(0.5, 0.5);
    ball->set_position(ball_at.x, ball_at.y);
    add_child(ball, 1);
    sum_exp_label2_ = add_label_ttf("0", 24 * res, ball_at, KzColor::VALUE, std::make_pair(0.5, 0.5));
    if (sum_exp_label2_->core_) sum_exp_label2_->core_->setName("practice_ball_exp");

    // The figures.
    const auto line = [&](const std::string& title, const std::string& value, double y, const char* name) {
        auto t = add_label_ttf(title, kTextSize * res, at(60, y), KzColor::TITLE, std::make_pair(0, 0.5));
        // The value starts where its title ends, so the measured title width is used, or 150
        // scaled units when no size is known. At scale 1 a title 130 wide puts the value 190 from
        // the left edge.
        const double after = 60 * res + t->get_content_size().value_or(LegacySize{150 * res, 0}).width;
        // The x offset is already in scaled units, and passing it through at would scale it a
        // second time.
        auto v = add_label_ttf(value, kTextSize * res, {left + after, bottom + y * res}, KzColor::VALUE,
                               std::make_pair(0, 0.5));
        if (v->core_) v->core_->setName(name);
        return v;
    };
    sum_exp_label_ = line("累积获得经验: ", "", 205, "practice_exp");
    sum_time_label_ = line("当前累积时间: ", "", 175, "practice_time");
    max_sum_time_label_ = line("最大累积时间: ", "04:00:00", 145, "practice_max_time");

    double y = 112;
    for (const char* hint :
         {"人物等级越高，练功经验越多", "练功经验随时间累积，超过最大累计时间后经验不再增长",
          "提升VIP等级可以延长最大经验累积时间"}) {
        auto icon = add_sprite("frameui_warning", at(60, y), std::make_pair(0.5, 0.5));
        // Only icons taller than 20 scaled units are shrunk, by their longer side so that both
        // sides fit. At scale 1 an icon of 40 by 50 gets the factor 0.4 and becomes 16 by 20.
        if (auto size = icon->get_content_size(); size && size->height > 20 * res)
            icon->set_scale(20 * res / std::max(size->width, size->height));
        add_label_ttf(hint, kHintSize * res, at(80, y), KzColor::NORMAL, std::make_pair(0, 0.5));
        // The three hints end up at heights 112, 86 and 60.
        y -= 26;
    }

    getexp_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [] {
            // The controller is looked up at the press, so the button does nothing once the
            // session has none.
            if (auto c = kz_practice_controller()) c->send_draw_practice_exp();
        },
        TOUCH_LAYER_VIEW - 1, std::string("提取"), kTextSize * res);
    getexp_button_->set_position(at(WIDTH / 2, 30).x, at(WIDTH / 2, 30).y);
    if (getexp_button_->core_) getexp_button_->core_->setName("practice_draw");
    add_child(getexp_button_);

    // A token that expires with the window. The level callback holds the raw this pointer and
    // checks the token first, so a late call does not touch a destroyed window.
    const auto alive = life_token();

    // A new level changes the rate: the window closes.
    if (auto d = dispacher())
        level_dispach_ = d->registe_dispacher(KzAttrCode::LV, [this, alive](int) {
            if (!alive.expired()) close();
        });
}

void KzPracticeView::update_practice(int sum_time) {
    // The cap is shown in whole hours, so 14400 seconds read "4:00:00". It is read anew on each
    // reply, which lets a changed VIP level show.
    max_sum_time_label_->set_string(std::to_string(KzPracticeController::own_cap() / 3600) + ":00:00");
    if (auto c = kz_practice_controller()) c->create_timer(sum_time);
}

// Only the time label blinks. Its text is set even while it is hidden, so it is current when it
// appears again, and the same experience goes to both the line and the ball.
void KzPracticeView::show_figures(int exp, double percent, const std::string& time, bool time_shown) {
    sum_time_label_->set_visible(time_shown);
    sum_time_label_->set_string(time);
    sum_exp_label_->set_string(std::to_string(exp));
    sum_exp_label2_->set_string(std::to_string(exp));
    proce_ball_->setPercentage(percent);
}

void KzPracticeView::close() {
    auto keep = self();  // the close callback drops the controller's reference to this window
    // Emptying the stored registration makes a second close skip this block. If the dispatcher is
    // already gone, the registration is simply forgotten.
    if (level_dispach_) {
        if (auto d = dispacher()) d->delete_dispacher(KzAttrCode::LV, *level_dispach_);
        level_dispach_.reset();
    }
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Practice.KzPracticeView", [] { return std::any{}; });
