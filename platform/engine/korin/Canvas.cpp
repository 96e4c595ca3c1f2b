#include "platform/engine/korin/Canvas.hpp"

namespace korin {

std::shared_ptr<Canvas> Canvas::create() { return std::make_shared<Canvas>(); }

Canvas::Canvas() { setCascadeOpacityEnabled(true); }

}  // namespace korin
