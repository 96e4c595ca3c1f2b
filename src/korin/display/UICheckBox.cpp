#include "src/korin/display/UICheckBox.hpp"

#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/DisplayClasses.hpp"

namespace korin::display {

std::shared_ptr<UICheckBox> UICheckBox::create(const nlohmann::json& record) {
    return makeWidget<UICheckBox>("UICheckBox", record);
}

void UICheckBox::construct(const nlohmann::json& rec) {
    UIButton::construct(rec);
    behavior = nullptr;
    setSelected(record::boolean(rec, "selected", false));
    std::weak_ptr<UICheckBox> weak = std::static_pointer_cast<UICheckBox>(self());
    addEventListener(TouchEvent::CLICK, Listener([weak](const Event&) {
                         auto s = weak.lock();
                         if (!s) return;
                         s->setSelected(!s->_selected);
                         s->dispatchEvent(Event::CHANGE);
                     }));
}

void UICheckBox::setSelected(bool selected) {
    _selected = selected;
    std::string skin = record::subText(data, "skin", selected ? "selected" : "unselected");
    if (!skin.empty()) setSkin(skin);
}

}  // namespace korin::display
