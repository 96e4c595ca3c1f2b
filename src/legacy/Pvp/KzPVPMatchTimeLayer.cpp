/*
 * Shows a number, lowers it by one per timer tick, and then hands over to the end action or takes
 * itself off. create builds the label and the timer through start, and tick does the rest. The end
 * of the count, removal and destruction go through stop_timer, so whichever comes first
 * unregisters the timer.
 */
#include "src/legacy/Pvp/KzPVPMatchTimeLayer.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

std::shared_ptr<KzPVPMatchTimeLayer> KzPVPMatchTimeLayer::create(int count, std::function<void()> end_callback) {
    auto layer = std::shared_ptr<KzPVPMatchTimeLayer>(new KzPVPMatchTimeLayer());
    layer->end_callback_ = std::move(end_callback);
    layer->start(count);
    return layer;
}

KzPVPMatchTimeLayer::~KzPVPMatchTimeLayer() {
    stop_timer();
}

void KzPVPMatchTimeLayer::start(int count) {
    countdown_ = count;
    label_ = add_label_ttf(std::to_string(countdown_), 40 * g_res, {0, 0}, KzColor::TITLE, std::make_pair(0.5, 0.5));
    if (label_ && label_->core_) label_->core_->setName("pvp_match_time");
    // The timer holds the layer weakly: a layer dropped without remove_from_parent stops it in
    // its destructor.
    const std::weak_ptr<KzNode> weak = self();
    countdown_timer_ = KzTimerMng::add_timer(1, [weak](double) {
        // The locked pointer keeps the layer alive until its tick returns, even when the end
        // action removes it.
        if (auto node = weak.lock()) static_cast<KzPVPMatchTimeLayer*>(node.get())->tick();
    });
}

void KzPVPMatchTimeLayer::tick() {
    // From a start of 3 the ticks show 2, 1 and 0, and the fourth ends the count.
    if (countdown_ <= 0) {
        stop_timer();
        if (end_callback_) {
            // A copy is run, so the function stays alive if the end action replaces end_callback_.
            auto callback = end_callback_;
            callback();
        } else {
            remove_from_parent();
        }
        return;
    }
    --countdown_;
    if (label_) label_->set_string(std::to_string(countdown_));
}

void KzPVPMatchTimeLayer::stop_timer() {
    // A repeated call finds the pointer empty and does nothing.
    if (countdown_timer_) KzTimerMng::del_timer(countdown_timer_);
    countdown_timer_.reset();
}

void KzPVPMatchTimeLayer::remove_from_parent() {
    stop_timer();
    KzLayer::remove_from_parent();
}

static KzModuleRegistrar registrar("legacy.Pvp.KzPVPMatchTimeLayer", [] { return std::any{}; });
