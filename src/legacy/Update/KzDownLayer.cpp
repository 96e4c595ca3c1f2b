/*
 * Covers the game with a touch-blocking overlay while patches are fetched, showing a bar and a
 * text line. The constructor builds the parts, create attaches the result to the top layer, and
 * the download code then pushes progress into it.
 */
#include "src/legacy/Update/KzDownLayer.hpp"

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"

std::shared_ptr<KzDownLayer> KzDownLayer::create() {
    auto layer = std::make_shared<KzDownLayer>();
    // Both the manager and its top layer may be absent. The overlay is returned even then, but the
    // caller's pointer is its only owner, so it goes away when that is dropped.
    auto layer_mng = kz_layer_mng();
    auto top = layer_mng ? layer_mng->get_layer(SHOW_LAYER_TOP) : nullptr;
    if (top)
        top->add_child(layer, SHOW_LAYER_TOP);
    else
        trace("[ERR] [KzDownLayer] no top layer to show the download on");
    return layer;
}

KzDownLayer::KzDownLayer() {
    // Modal: the game waits under the overlay.
    register_touch_handler([](const std::string& phase, double, double, int) { return phase == PHASE_BEGAN; },
                           TOUCH_LAYER_TOP);
    // A bar filled from the left, full when made.
    progress_ = std::make_shared<KzProcessTimer>(KzProgressType::BAR, 100, LegacyPoint{0, 0}, LegacyPoint{1, 0});
    progress_->set_position(g_pos_bottom.x, g_pos_bottom.y + 20);
    add_child(progress_);
    label_ = std::make_shared<KzLabelTTF>("", "Arial", 20);
    label_->set_position(g_pos_bottom.x, g_pos_bottom.y + 50);
    add_child(label_);
}

void KzDownLayer::update_progress(const std::string& file, int percent) {
    progress_->update_press(percent);
    // Two lines, the file name above and the percent below, such as "(40%)".
    label_->set_string(file + "\n(" + std::to_string(percent) + "%)");
}
