#pragma once
// The scroll view under the game layer's lists: a container of a fixed view size that
// clips everything added to it to the rectangle (0, 0)-(width, height) of its own space.
// It never moves its content by itself (the lists move their own content layer).
#include <memory>

#include "platform/engine/nodes/Layout.hpp"

namespace legacy {

class LegacyScrollView : public engine::Layout {
public:
    static std::shared_ptr<LegacyScrollView> create(const engine::Size& viewSize);
};

}  // namespace legacy
