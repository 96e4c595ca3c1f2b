/*
 * Sets the view up through its base layout alone: the size first, then clipping to it.
 */
#include "platform/engine/legacy/LegacyScrollView.hpp"

namespace legacy {

std::shared_ptr<LegacyScrollView> LegacyScrollView::create(const engine::Size& viewSize) {
    auto v = std::make_shared<LegacyScrollView>();
    v->setContentSize(viewSize);
    v->setClippingEnabled(true);
    return v;
}

}  // namespace legacy
