/*
 * Counts down in pictures and then calls back. The constructor builds the centre node time_value_,
 * starts the timer and makes the first on_tick() call itself; after that the timer drives
 * on_tick(), which swaps the picture, replays the shrink and lowers countdown_. Below zero it
 * stops the timer and runs end_callback_.
 */
#include "src/legacy/Battle/KzCountDownLayer.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

KzCountDownLayer::KzCountDownLayer(int count, std::function<void()> end_callback) {
    register_touch_handler([this](const std::string& phase, double x, double y, int) {
        if (phase == "began") return on_touch_begin(x, y);
        if (phase == "moved")
            on_touch_move(x, y);
        else
            on_touch_end(x, y);
        return true;
    });
    set_enable_touch(true);

    time_value_ = std::make_shared<KzNode>();
    time_value_->set_core(engine::Node::create());
    const LegacyPoint centre = get_center();
    time_value_->set_position(centre.x, centre.y);
    add_child(time_value_);

    countdown_ = count;
    end_callback_ = end_callback ? std::move(end_callback) : [this] { remove_from_parent(); };
    countdown_timer_ = KzTimerMng::add_timer(0.5, [this](double) { on_tick(); });
    // Uses up the call that shows nothing, so the timer's first call already handles countdown_ =
    // count.
    on_tick();
}

KzCountDownLayer::~KzCountDownLayer() {
    delete_timer();
}

std::shared_ptr<KzCountDownLayer> KzCountDownLayer::create(int count, std::function<void()> end_callback) {
    return std::make_shared<KzCountDownLayer>(count, std::move(end_callback));
}

void KzCountDownLayer::set_end_callback(std::function<void()> callback) {
    // An empty callback is stored as it is, without the constructor's fallback, so nothing is
    // called at the end.
    end_callback_ = std::move(callback);
}

void KzCountDownLayer::delete_timer() {
    if (!countdown_timer_) return;
    KzTimerMng::del_timer(countdown_timer_);
    countdown_timer_.reset();
}

void KzCountDownLayer::remove_from_parent() {
    delete_timer();
    KzNode::remove_from_parent();
}

bool KzCountDownLayer::on_touch_begin(double, double) {
    return true;
}
void KzCountDownLayer::on_touch_move(double, double) {}
void KzCountDownLayer::on_touch_end(double, double) {}

std::string KzCountDownLayer::frame_for(int countdown) {
    static const char* const frames[] = {"count_down_begin", "count_down_1", "count_down_2", "count_down_3"};
    // Both ends are checked before indexing: the last tick passes -1, and a count above 3 passes
    // larger values.
    if (countdown >= 0 && countdown <= 3) return frames[countdown];
    return {};
}

void KzCountDownLayer::on_tick() {
    if (!first_call_done_) {
        first_call_done_ = true;
        return;
    }
    // The end callback may drop the last owner of this layer.
    std::shared_ptr<KzNode> keep = self();

    if (const std::string frame = frame_for(countdown_); !frame.empty()) {
        if (num_sprite_) time_value_->remove_child(num_sprite_);
        num_sprite_ = std::make_shared<KzSprite>();
        num_sprite_->set_sprite_from_frame_name(frame);
        time_value_->add_child(num_sprite_);
    }
    time_value_->set_scale(2);
    // The shrink from double size takes 0.2 s and so ends before the next 0.5 s tick.
    time_value_->run_action(engine::ScaleTo::create(0.2, 1));
    // For a count of 3, the calls after the first handle 3, 2, 1, 0 and -1, so this branch runs on
    // the fifth of them.
    if (countdown_ < 0) {
        delete_timer();
        // The copy keeps the running function alive if the callback replaces end_callback_.
        if (auto callback = end_callback_) callback();
    }
    --countdown_;
}

static KzModuleRegistrar registrar("legacy.Battle.KzCountDownLayer", [] { return std::any{}; });
