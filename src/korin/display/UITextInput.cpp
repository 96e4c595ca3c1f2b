#include "src/korin/display/UITextInput.hpp"

#include "platform/engine/label/TextField.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/Stage.hpp"

namespace korin::display {

std::shared_ptr<UITextInput> UITextInput::create(const nlohmann::json& record) {
    return makeWidget<UITextInput>("UITextInput", record);
}

std::shared_ptr<engine::Node> UITextInput::createNode() {
    return engine::TextField::create("", FONT_FILE, record::number(data, "fontSize", DEFAULT_FONT_SIZE));
}

engine::TextField* UITextInput::field() {
    return dynamic_cast<engine::TextField*>(cobj().get());
}

void UITextInput::construct(const nlohmann::json& rec) {
    TextBase::construct(rec);
    field()->setTouchEnabled(false);  // touches reach the field through the stage only
    std::weak_ptr<UITextInput> weak = std::static_pointer_cast<UITextInput>(self());
    addEventListener(Event::FOCUS_IN, Listener([weak](const Event&) {
                         if (auto s = weak.lock()) s->focusInHandler();
                     }));
    addEventListener(Event::FOCUS_OUT, Listener([weak](const Event&) {
                         if (auto s = weak.lock()) s->focusOutHandler();
                     }));
    // The keyboard closed by the system takes the focus away.
    field()->addKeyboardDetachedListener([weak] {
        auto s = weak.lock();
        if (!s || s->detaching_) return;
        auto stage = s->getStage();
        if (stage && stage->getFocus() == s) stage->setFocus(nullptr);
    });
    maxLength = static_cast<int>(record::number(rec, "maxLength", 0));
    setPlaceHolder(record::text(rec, "text"));
    setText("");
    field()->setMaxLength(maxLength > 0 ? maxLength : 0);
}

std::string UITextInput::getText() {
    auto* f = field();
    return f ? f->getString() : "";
}

void UITextInput::setText(const std::string& text) {
    if (auto* f = field()) f->setString(text);
}

std::string UITextInput::getPlaceHolder() {
    auto* f = field();
    return f ? f->getPlaceHolder() : "";
}

void UITextInput::setPlaceHolder(const std::string& text) {
    if (auto* f = field()) f->setPlaceHolder(text);
}

void UITextInput::focusInHandler() {
    if (auto* f = field()) f->attachWithIME();
}

void UITextInput::focusOutHandler() {
    auto* f = field();
    if (!f) return;
    // Our own detach is not the keyboard going away by itself: the focus is already
    // moving, and clearing it here would raise FOCUS_OUT a second time.
    detaching_ = true;
    f->detachWithIME();
    detaching_ = false;
}

}  // namespace korin::display
