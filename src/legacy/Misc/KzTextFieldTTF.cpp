/*
 * Creates the engine's text field as core_ and passes text and keyboard calls on to it through
 * field(), which casts core_ back each time. When core_ holds no text field, those calls do
 * nothing and get_string answers an empty text.
 */
#include "src/legacy/Misc/KzTextFieldTTF.hpp"

#include "platform/engine/label/TextField.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzTextFieldTTF::KzTextFieldTTF(std::optional<std::string> placeholder, std::optional<LegacySize> size,
                               std::optional<int> alignment, std::optional<std::string> font,
                               std::optional<double> font_size) {
    const LegacySize s = size.value_or(LegacySize{0, 0});
    core_ = engine::TextField::create(placeholder.value_or(""), engine::Size(s.width, s.height),
                                      static_cast<engine::TextAlignH>(alignment.value_or(0)),
                                      font.value_or("Arial"), font_size.value_or(25));
}

engine::TextField* KzTextFieldTTF::field() const {
    return dynamic_cast<engine::TextField*>(core_.get());
}

void KzTextFieldTTF::attach_with_ime() {
    if (auto* f = field()) f->attachWithIME();
}

void KzTextFieldTTF::detach_with_ime() {
    if (auto* f = field()) f->detachWithIME();
}

std::string KzTextFieldTTF::get_string() const {
    auto* f = field();
    return f ? f->getString() : std::string();
}

void KzTextFieldTTF::set_string(const std::string& text) {
    if (auto* f = field()) f->setString(text);
}

bool KzTextFieldTTF::is_in_pos(double x, double y) {
    if (KzNode::is_in_pos(x, y)) {
        // This hit test has a side effect: asking about a point merely to learn whether it is
        // inside also moves the keyboard focus.
        attach_with_ime();
        return true;
    }
    detach_with_ime();
    return false;
}

static KzModuleRegistrar registrar("legacy.Misc.KzTextFieldTTF", [] { return std::any{}; });
