/*
 * Draws one caravan and moves it along the road. place is a pure calculation from the node, the
 * road length and the time, and refresh_pos turns its result into a position and one move that
 * ends in the arrival callback. A change of road length or node time shows only after the next
 * refresh_pos.
 */
#include "src/legacy/Qujing/KzQujing.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

KzQujing::Place KzQujing::place(const KzQujingNode& node, double distance, int64_t now) {
    const double p = KzQujingMng::progress(node.time_, now);
    Place out;
    out.x = distance * p;
    // The lane depends only on owner and time, so it is the same at every refresh. The second
    // remainder keeps it in 0 to 7 for negative sums: 13 and -3 both give lane 5, which is y =
    // 345.
    const int64_t lane = ((node.pid_ + node.time_) % LANES + LANES) % LANES;
    out.y = static_cast<double>(lane) * LANE_STEP + LANE_BOTTOM;
    out.end_x = distance - END_SHORT;
    out.seconds = std::max(0.0, (1 - p) * static_cast<double>(KzQujingMng::QUJING_SECONDS));
    return out;
}

KzQujing::KzQujing(const KzQujingNode& node, std::function<void(int64_t)> on_tap,
                   std::function<void(int64_t)> on_arrive)
    : node_(node), on_arrive_(std::move(on_arrive)) {
    name_ = "KzQujing";
    set_core(engine::Node::create());
    const int64_t pid = node.pid_;
    btn_ = std::make_shared<KzButton>(
        "plist", KzQujingMng::envoy_frame(node.use_),
        [pid, on_tap] {
            if (on_tap) on_tap(pid);
        },
        TOUCH_LAYER_VIEW - 1);
    btn_->set_scale(0.5);
    if (btn_->core()) btn_->core()->setName("qujing_node_" + std::to_string(pid));
    // The caravan's place is its foot: the picture stands on it.
    const double half = btn_->get_content_size().value_or(LegacySize{0, 0}).height * 0.5 / 2;
    btn_->set_position(0, half);
    add_child(btn_, 1);
    // The owner's name beside the picture, so that the lanes keep clear of each other.
    name_ttf_ = std::make_shared<KzLabelTTF>(node.name_, "Arial", 18.0);
    name_ttf_->set_anchor_point(0, 0.5);
    name_ttf_->set_position(28 * g_res, half);
    add_child(name_ttf_, 2);
}

void KzQujing::set_node(const KzQujingNode& node) {
    node_ = node;
    name_ttf_->set_string(node.name_);
}

void KzQujing::refresh_pos() {
    if (distance_ <= 0) distance_ = g_pos_rightBottom.x;
    // Without this an earlier move would go on beside the new one and report its arrival too.
    stop_all_actions();
    const Place at = place(node_, distance_, KzQujingMng::now());
    const double y = at.y * g_res;
    set_position(at.x, y);
    std::weak_ptr<KzNode> weak = weak_from_this();
    auto arrive = on_arrive_;
    const int64_t pid = node_.pid_;
    run_action(engine::Sequence::create(
        {engine::MoveTo::create(at.seconds, at.end_x, y), engine::CallFunction::create([weak, arrive, pid] {
             if (weak.expired()) return;
             if (arrive) arrive(pid);
         })}));
}
