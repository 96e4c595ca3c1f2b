/*
 * Stacks an envoy's picture button and a half-transparent dark layer on one node, and shows
 * selection only by changing that layer's opacity.
 */
#include "src/legacy/Qujing/KzQujingStage.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"

namespace {
const utility::Trace log_stage("[KzQujingStage]");
}

KzQujingStage::KzQujingStage(int stage) : stage_(stage) {
    name_ = "KzQujingStage";
    set_core(engine::Node::create());
    const double res = g_res;
    // The tap handler captures the number by value and not the node, so it does not depend on the
    // node's lifetime. A stage outside 1 to 5 gets an empty frame name.
    btn_ = std::make_shared<KzButton>(
        "plist", KzQujingMng::envoy_frame(stage), [stage] { log_stage("envoy " + std::to_string(stage)); },
        TOUCH_LAYER_VIEW - 1);
    // A portrait does not react to a press.
    btn_->set_method("set_selected", [](KzEventDispatcher*, const KzArgs&) {});
    btn_->set_method("set_unselected", [](KzEventDispatcher*, const KzArgs&) {});
    if (btn_->core()) btn_->core()->setName("qujing_stage_" + std::to_string(stage));
    add_child(btn_, 1);
    color_layer = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 128}, WIDTH * res, HEIGHT * res);
    // Shifts the layer back by half its size, (-45, -55) before scaling, to centre it on the
    // node's origin.
    color_layer->set_position(-WIDTH / 2 * res, -HEIGHT / 2 * res);
    add_child(color_layer, 2);
    // Must follow the creation of color_layer, which set_selected() dereferences unchecked.
    set_selected(false);
}

void KzQujingStage::set_selected(bool flag) {
    selected_ = flag;
    color_layer->set_opacity(flag ? 0 : 128);
}
