/*
 * Builds a centred, outlined label by filling the inherited fields and laying out once at the end.
 */
#include "platform/engine/label/KzStrokeLabel.hpp"

std::shared_ptr<KzStrokeLabel> KzStrokeLabel::create(const std::string& text, const std::string& font, double size,
                                                     const engine::Color3& fillColor,
                                                     const engine::Color3& outlineColor, double outlineWidth) {
    auto l = std::make_shared<KzStrokeLabel>();
    // Written straight to the fields, as the base setters would each run a layout before the rest
    // is known.
    l->text_ = text;
    l->fontName_ = font;
    l->fontSize_ = size;
    l->hAlign_ = engine::TextAlignH::CENTER;
    l->vAlign_ = engine::TextAlignV::CENTER;
    l->setColor(fillColor);
    l->enableOutline(outlineColor, outlineWidth);  // lays the text out
    return l;
}
