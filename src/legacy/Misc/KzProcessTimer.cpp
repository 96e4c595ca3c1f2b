/*
 * Each bar is a background node plus a progress timer from kz_make_progress, and later updates
 * drive that timer with engine actions. Plain bars go through progress_from_to, while the skill
 * button and the experience bar run a sequence whose last step changes their state once the sweep
 * is over. That last step runs later from the engine, so it checks a life token before it touches
 * the object. The experience text comes from one source function that all experience bars share.
 */
#include "src/legacy/Misc/KzProcessTimer.hpp"

#include <cmath>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// Answers nullptr for a frame the cache lacks, so callers test core_ before addChild. The progress
// timer is made regardless, and updates then run on a timer without a parent.
std::shared_ptr<engine::Node> frame_sprite(const std::string& frame_name) {
    auto frame = kz_sprite_frame(frame_name);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}

// Needs a non-null bar, which kz_make_progress provides even without a frame.
std::shared_ptr<engine::ProgressTimer> place(std::shared_ptr<engine::ProgressTimer> bar,
                                             const LegacyPoint& anchor, const LegacyPoint& position) {
    bar->setAnchorPoint(engine::Vec2(anchor.x, anchor.y));
    bar->setPosition(position.x, position.y);
    return bar;
}

// From the bar's current percentage to `percent`.
void progress_from_to(const std::shared_ptr<engine::ProgressTimer>& bar, double percent, double seconds) {
    // The start value is read at the call, so an update made while an earlier sweep has reached 40
    // runs from 40 to the new value without a jump back.
    if (bar) bar->runAction(engine::ProgressFromTo::create(seconds, bar->getPercentage(), percent));
}

// A nullptr answer means that nothing was started.
std::shared_ptr<engine::Action> run_on(const std::shared_ptr<engine::ProgressTimer>& bar,
                                       std::shared_ptr<engine::Action> action) {
    if (!bar || !action) return nullptr;
    return bar->runAction(std::move(action));
}

// x scale that stretches a node of its own width to `width` (1 for a node without width).
double stretch(const engine::Node& node, double width) {
    // A node 200 wide stretched to 500 gives 2.5; the width test keeps an empty node from dividing
    // by zero.
    const double own = node.getContentSize().width;
    return own > 0 ? width / own : 1;
}

// Unlike frame_sprite this does not answer nullptr: a missing frame becomes a named placeholder
// inside the KzSprite.
std::shared_ptr<KzSprite> frame_kz_sprite(const std::string& frame_name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(frame_name);
    return sprite;
}

}  // namespace

std::shared_ptr<engine::ProgressTimer> kz_make_progress(const std::string& frame_name, KzProgressType type,
                                                        double percent, const LegacyPoint& midpoint,
                                                        const LegacyPoint& change_rate) {
    auto frame = kz_sprite_frame(frame_name);
    // The empty sprite keeps the timer valid when the frame is missing, because callers
    // dereference the result unchecked.
    auto sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    auto bar = engine::ProgressTimer::create(sprite);
    bar->setType(type);
    // The midpoint is the point that stays fixed as the bar fills, and the change rate picks the
    // axes that grow: {1, 0} fills along x only.
    bar->setMidpoint(engine::Vec2(midpoint.x, midpoint.y));
    bar->setBarChangeRate(engine::Vec2(change_rate.x, change_rate.y));
    bar->setPercentage(percent);
    return bar;
}

// ---- KzProcessTimer ----

KzProcessTimer::KzProcessTimer(std::optional<KzProgressType> type, double percentage,
                               const LegacyPoint& midpoint, const LegacyPoint& change_rate,
                               std::optional<std::string> progress_picture,
                               std::optional<std::string> background_picture, std::optional<std::string>,
                               std::function<void()> callback, std::optional<int> priority) {
    // Both paths are registered even when no button is built; the bar itself is drawn from the two
    // fixed loading_bar frames.
    KzCache::add_cache(progress_picture);
    KzCache::add_cache(background_picture);
    core_ = frame_sprite("loading_bar_bg");
    proce_ = place(kz_make_progress("loading_bar_progress", type.value_or(KzProgressType::BAR), percentage,
                                    midpoint, change_rate),
                   {0.5, 0.5}, get_center());
    if (core_) core_->addChild(proce_, 5);
    // The button needs both a callback and a picture to show. With either one absent the bar is
    // display only and button_ stays null.
    if (callback && background_picture) {
        button_ = std::make_shared<KzButton>("png", *background_picture, std::move(callback),
                                             priority.value_or(TOUCH_LAYER_VIEW));
        button_->set_anchor_point(0.5, 0.5);
        button_->set_point_position(get_center());
        add_child(button_, 1);
    }
}

void KzProcessTimer::update_press(double percent, double seconds) {
    progress_from_to(proce_, percent, seconds);
}

std::shared_ptr<engine::Action> KzProcessTimer::run_action(std::shared_ptr<engine::Action> action) {
    return run_on(proce_, std::move(action));
}

// ---- KzBloodProcess ----

KzBloodProcess::KzBloodProcess() {
    core_ = frame_sprite("battleui_bossstuts_bg");
    const LegacyPoint c = get_center();
    // Midpoint x 1 pins the right end, so falling health empties the bar from the left: at 25 only
    // the rightmost quarter shows. The anchor is still the left edge, placed 176 left of the
    // centre.
    press_ = place(kz_make_progress("battleui_boss_center", KzProgressType::BAR, 100, {1, 0}, {1, 0}),
                   {0, 0.5}, {c.x - 176, c.y});
    if (core_) core_->addChild(press_);
}

void KzBloodProcess::update_press(double percent, double seconds) {
    progress_from_to(press_, percent, seconds);
}

std::shared_ptr<engine::Action> KzBloodProcess::run_action(std::shared_ptr<engine::Action> action) {
    return run_on(press_, std::move(action));
}

// ---- KzBattleOwnerProcess ----

void KzBattleOwnerProcess::init() {
    core_ = frame_sprite("battleui_ownerstuts_bg");
    const LegacyPoint c = get_center();
    // Midpoint x 0 pins the left end, so both bars shrink towards the left, opposite to the boss's
    // bar. They share one left edge and lie 12 above and 12 below the centre.
    press_ = place(kz_make_progress("battleui_blood_center", KzProgressType::BAR, 100, {0, 1}, {1, 0}),
                   {0, 0.5}, {c.x - 75, c.y + 12});
    douqipress_ = place(kz_make_progress("battleui_douqi_center", KzProgressType::BAR, 100, {0, 1}, {1, 0}),
                        {0, 0.5}, {c.x - 75, c.y - 12});
    if (core_) {
        core_->addChild(press_);
        core_->addChild(douqipress_);
    }
}

void KzBattleOwnerProcess::update_press(double percent, double seconds) {
    progress_from_to(press_, percent, seconds);
}

// Energy has its own timer, so this sweep and a health sweep can run at the same time.
void KzBattleOwnerProcess::update_mp_press(double percent, double seconds) {
    progress_from_to(douqipress_, percent, seconds);
}

std::shared_ptr<engine::Action> KzBattleOwnerProcess::run_action(std::shared_ptr<engine::Action> action) {
    return run_on(press_, std::move(action));
}

// ---- KzBattleProcess ----

KzBattleProcess::KzBattleProcess(const std::string& background_frame, std::function<void()> callback)
    : callback_(std::move(callback)) {
    core_ = frame_sprite(background_frame);
    // The same frame serves as the still background and as the radial sweep on top of it, which
    // starts empty at 0.
    proce_ = place(kz_make_progress(background_frame, KzProgressType::RADIAL, 0, {0.5, 0.5}, {1, 1}),
                   {0.5, 0.5}, get_center());
    if (core_) core_->addChild(proce_);
    enable_ = true;
    skill_id_ = 10201;
    // A new button starts locked: this call clears enable_ again, and the one-second sweep from 0
    // to 100 sets it at its end.
    update_press(100, 1);

    face_ = frame_kz_sprite("battleui_skill_bt");
    face_->set_anchor_point(0.5, 0.5);
    face_->set_point_position(get_center());
    add_child(face_);

    layer_ = KzLayer::add_touch_layer(
        *this,
        [this](const std::string& phase, double x, double y, int) {
            if (phase == PHASE_BEGAN) {
                // Answering false here leaves a touch outside the button unclaimed.
                if (!is_in_pos(x, y)) return false;
                // The base version is named on purpose: the override in this class would send the
                // scaling to the progress timer alone, while the whole button has to grow.
                if (enable_) KzNode::run_action(engine::ScaleTo::create(0.05, 1.25));
                return true;
            }
            if (phase == PHASE_ENDED) {
                // Runs for every release, also outside the button or while locked, so the button
                // cannot stay enlarged after the finger lifts.
                KzNode::run_action(engine::ScaleTo::create(0.05, 1));
                // The lock is tested at release, not at press, so a press made during the sweep
                // still fires if the sweep ends before the finger lifts.
                if (is_in_pos(x, y) && callback_ && enable_) {
                    // The local copy keeps the function alive while it runs, even if the callback
                    // replaces callback_ or destroys this button.
                    auto callback = callback_;
                    callback();
                }
            }
            return false;
        },
        TOUCH_LAYER_BATTLE);
}

// ProgressTo starts from the percentage the timer has now. A timer already at 100 that is sent to
// 100 over 5 seconds shows no movement but still locks the button for those 5 seconds.
void KzBattleProcess::update_press(double percent, double seconds) {
    enable_ = false;
    // The closure holds a raw this, and the timer is shared and may outlive the button, so the
    // token is checked before enable_ is written.
    const auto alive = life_token();
    proce_->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(seconds, percent), engine::CallFunction::create([this, alive] {
             if (!alive.expired()) enable_ = true;
         })}));
}

// Hides only the sweep; the background and the face stay visible.
void KzBattleProcess::set_enable(bool flag) {
    enable_ = flag;
    proce_->setVisible(flag);
}

std::shared_ptr<engine::Action> KzBattleProcess::run_action(std::shared_ptr<engine::Action> action) {
    return run_on(proce_, std::move(action));
}

// ---- KzExpProcess ----

std::function<std::optional<KzExpModel>()>& KzExpProcess::main_partner_model() {
    // One source for the whole process, returned by reference so that it is installed by assigning
    // to the result. It is empty until then.
    static std::function<std::optional<KzExpModel>()> source;
    return source;
}

KzExpProcess::KzExpProcess(double width) {
    bg_ = frame_kz_sprite("frameui_exppress_bg");
    bg_->set_anchor_point(0, 0);
    bg_->set_position(0, 0);
    if (bg_->core_) bg_->set_scaleX(stretch(*bg_->core_, width));
    add_child(bg_);
    // A background without a size counts as height 0, which puts the bar and the markers at y 0.
    const double bg_height = bg_->get_content_size().value_or(LegacySize{}).height;

    proce_ = place(kz_make_progress("frameui_exppress_pres_center", KzProgressType::BAR, 0, {0, 1}, {1, 0}),
                   {0, 0.5}, {0, bg_height / 2});
    core_->addChild(proce_);
    // The bar is a sibling of bg_ and does not inherit its scale, so it needs its own stretch to
    // the same width.
    proce_->setScaleX(stretch(*proce_, width));

    top1_ = frame_kz_sprite("frameui_exppress_bglr");
    top1_->set_anchor_point(1, 0.5);
    top1_->set_position(0, 0);
    add_child(top1_, 6);
    top2_ = frame_kz_sprite("frameui_exppress_bglr");
    top2_->set_scaleX(-1);
    top2_->set_anchor_point(0, 0.5);
    top2_->set_position(width, 0);
    add_child(top2_, 6);

    const double screen_width = VisibleRect::right().x - VisibleRect::left().x;
    // Markers follow the screen width, not the width argument: on a 960-point screen they stand at
    // 96, 192 and so on up to 864. Marker i is kept at index i - 1.
    for (int i = 1; i <= 9; ++i) {
        auto marker = frame_kz_sprite("frameui_express_jiedian");
        marker->set_anchor_point(0, 0.5);
        marker->set_position(i * screen_width / 10, bg_height / 2);
        marker->set_visible(false);
        add_child(marker);
        jiedian_array_[i - 1] = marker;
    }

    exp_value_ = std::make_shared<KzLabelTTF>(" ", "Arial", 18);
    exp_value_->set_point_position(addPoints(VisibleRect::bottom(), makePoint(0, 8)));
    exp_value_->set_color(KzColor::create(1));
    if (exp_value_->core_) exp_value_->core_->setName("exp_value_");
    add_child(exp_value_);

    // Has to come last, since update_press uses the timer, the markers and the label.
    update_press(0.1, 0);
}

// The percentage is rounded down, so 199 of 200 gives 99 and not 100 before the level is full.
std::string KzExpProcess::exp_text(const KzExpModel& model) {
    // A model without a next level shows 0 % rather than a division by zero.
    const double percent = model.level_up_exp_ != 0 ? std::floor(model.exp_ / model.level_up_exp_ * 100) : 0;
    return kz_number_text(model.exp_) + "/" + kz_number_text(model.level_up_exp_) + "(" +
           kz_number_text(percent) + "%)";
}

void KzExpProcess::update_press(double percent, double seconds) {
    // Going from 80 to 30 hides the markers and empties the bar at once, then sweeps from 0 to 30.
    // An equal or higher target continues from the present value.
    if (percent < proce_->getPercentage()) {
        for (auto& marker : jiedian_array_) marker->set_visible(false);
        proce_->setPercentage(0);
    }
    const auto alive = life_token();
    proce_->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(seconds, percent), engine::CallFunction::create([this, alive, percent] {
             if (alive.expired()) return;
             // The comparison is strict: 35 lights markers 1 to 3, 30 lights only 1 and 2, and 100
             // lights all nine. Markers change when the sweep ends, not as the bar passes them.
             for (int i = 1; i <= 9; ++i) jiedian_array_[i - 1]->set_visible(i < percent / 10);
         })}));
    // The text is set at once, without waiting for the sweep, and its percentage comes from the
    // model rather than from the argument.
    if (auto& source = main_partner_model()) {
        if (auto model = source()) exp_value_->set_string(exp_text(*model));
    }
}

std::shared_ptr<engine::Action> KzExpProcess::run_action(std::shared_ptr<engine::Action> action) {
    return run_on(proce_, std::move(action));
}

// ---- KzVipProcess ----

KzVipProcess::KzVipProcess(double width) {
    bg_ = frame_kz_sprite("frameui_press_bg");
    bg_->set_anchor_point(0, 0.5);
    bg_->set_position(0, 0);
    add_child(bg_);

    proce_ = place(kz_make_progress("frameui_press_center", KzProgressType::BAR, 100, {0, 1}, {1, 0}), {0, 0},
                   {0, 3});
    if (bg_->core_) {
        // As a child of the background sprite the bar is stretched along with it, so it gets no
        // scale of its own.
        bg_->core_->addChild(proce_, 5);
        bg_->set_scaleX(stretch(*bg_->core_, width));
    }

    top1_ = frame_kz_sprite("frameui_press_lr");
    // The end pieces lie just outside the bar: the left one ends at x 0 and the right one starts
    // at x width.
    top1_->set_anchor_point(1, 0.5);
    top1_->set_position(0, 0);
    add_child(top1_, 6);
    top2_ = frame_kz_sprite("frameui_press_lr");
    top2_->set_anchor_point(0, 0.5);
    top2_->set_position(width, 0);
    add_child(top2_, 6);
}

void KzVipProcess::update_press(double percent, double seconds) {
    progress_from_to(proce_, percent, seconds);
}

std::shared_ptr<engine::Action> KzVipProcess::run_action(std::shared_ptr<engine::Action> action) {
    return run_on(proce_, std::move(action));
}

// Registers the module name during static initialisation; its factory yields an empty std::any.
static KzModuleRegistrar registrar("legacy.Misc.KzProcessTimer", [] { return std::any{}; });
