/*
 * Gives text widgets one way to read and write text, size and alignment, whichever kind of engine
 * node they hold. Each operation casts the current node to the three kinds in turn and uses the
 * first that fits. With no node or another kind, getText returns an empty text and the setters do
 * nothing.
 */
#include "src/korin/display/supports/TextBase.hpp"

#include "platform/engine/label/BitmapFontLabel.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/label/TextField.hpp"

namespace korin::display {

// The three text node kinds share no base class of their own; each accessor names them.
engine::FontLabel* TextBase::label() { return dynamic_cast<engine::FontLabel*>(cobj().get()); }

void TextBase::construct(const nlohmann::json& rec) {
    UIWidget::construct(rec);
    // construct is an ordinary method, so this virtual call reaches a subclass's setText.
    setText(record::text(rec, "text"));
}

std::string TextBase::getText() {
    engine::Node* n = cobj().get();
    if (auto* l = dynamic_cast<engine::FontLabel*>(n)) return l->getString();
    if (auto* b = dynamic_cast<engine::BitmapFontLabel*>(n)) return b->getString();
    if (auto* f = dynamic_cast<engine::TextField*>(n)) return f->getString();
    return "";
}

void TextBase::setText(const std::string& text) {
    engine::Node* n = cobj().get();
    if (auto* l = dynamic_cast<engine::FontLabel*>(n)) l->setString(text);
    else if (auto* b = dynamic_cast<engine::BitmapFontLabel*>(n)) b->setString(text);
    else if (auto* f = dynamic_cast<engine::TextField*>(n)) f->setString(text);
}

static void setDimension(engine::Node* n, double width, double height) {
    // A negative argument keeps the node's present dimension: on a node of 120 by 40,
    // setWidth(200) passes (200, -1) and yields 200 by 40.
    auto merge = [&](const engine::Size& d) { return engine::Size(width >= 0 ? width : d.width, height >= 0 ? height : d.height); };
    if (auto* l = dynamic_cast<engine::FontLabel*>(n)) l->setDimensions(merge(l->getDimensions()));
    else if (auto* b = dynamic_cast<engine::BitmapFontLabel*>(n)) b->setDimensions(merge(b->getDimensions()));
    else if (auto* f = dynamic_cast<engine::TextField*>(n)) f->setDimensions(merge(f->getDimensions()));
}

void TextBase::setWidth(double width) {
    if (width == 0) return;  // 0 keeps the size of the text
    setDimension(cobj().get(), width, -1);
}

void TextBase::setHeight(double height) {
    if (height == 0) return;
    setDimension(cobj().get(), -1, height);
}

void TextBase::applyTextAlign(const nlohmann::json& rec) {
    // The number is cut to an int and cast without a range check, so the record must hold valid
    // engine codes; a missing entry counts as 0.
    auto h = static_cast<engine::TextAlignH>(static_cast<int>(record::number(rec, "textHAlign", 0)));
    auto v = static_cast<engine::TextAlignV>(static_cast<int>(record::number(rec, "textVAlign", 0)));
    engine::Node* n = cobj().get();
    if (auto* l = dynamic_cast<engine::FontLabel*>(n)) {
        l->setHorizontalAlignment(h);
        l->setVerticalAlignment(v);
    } else if (auto* b = dynamic_cast<engine::BitmapFontLabel*>(n)) {
        b->setAlignment(h);
        b->setVerticalAlignment(v);
    } else if (auto* f = dynamic_cast<engine::TextField*>(n)) {
        // The vertical code is not applied to a text field.
        f->setHorizontalAlignment(h);
    }
}

}  // namespace korin::display
