/*
 * Creates the clipping engine node at the size geometry_box later reports.
 */
#include "src/legacy/Misc/KzScrollView.hpp"

#include "src/legacy/LegacyEngine.hpp"

KzScrollView::KzScrollView(double width, double height) : width_(width), height_(height) {
    core_ = LegacyScrollView::create(engine::Size(width, height));
}
