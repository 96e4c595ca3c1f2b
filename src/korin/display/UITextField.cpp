/*
 * Makes a FontLabel and applies size, outline, shadow and alignment from the record, in that
 * order, after the text base is constructed.
 */
#include "src/korin/display/UITextField.hpp"

#include "platform/engine/label/FontLabel.hpp"
#include "src/korin/display/DisplayClasses.hpp"

namespace korin::display {

std::shared_ptr<UITextField> UITextField::create(const nlohmann::json& record) {
    return makeWidget<UITextField>("UITextField", record);
}

std::shared_ptr<engine::Node> UITextField::createNode() {
    return engine::FontLabel::create("", FONT, record::number(data, "fontSize", 20));
}

void UITextField::construct(const nlohmann::json& rec) {
    TextBase::construct(rec);
    // The factory already gave the node this size; the call also brings _fontSize in line with it.
    setFontSize(record::number(rec, "fontSize", 20));
    auto* l = label();
    // The colour and size keys count only when the enabling key is true; the outline then defaults
    // to colour 0 and size 1.
    if (record::boolean(rec, "outlineEnabled", false))
        l->enableOutline(engine::Color3::fromPacked(static_cast<uint32_t>(record::number(rec, "outlineColor", 0))),
                         record::number(rec, "outlineSize", 1));
    if (record::boolean(rec, "shadowEnabled", false))
        l->enableShadow(engine::Color3::fromPacked(static_cast<uint32_t>(record::number(rec, "shadowColor", 0))),
                        engine::Vec2(record::number(rec, "shadowX", 0), record::number(rec, "shadowY", 0)),
                        record::number(rec, "blurRadius", 0));
    applyTextAlign(rec);
}

void UITextField::setFontSize(double size) {
    // Remembered even when there is no label to apply it to.
    _fontSize = size;
    if (auto* l = label()) l->setFontSize(size);
}

}  // namespace korin::display
