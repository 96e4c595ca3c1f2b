/*
 * Keeps the selected flag and the picture in step and turns clicks into change events. The box
 * listens to its own CLICK by method name, so a click travels from the base class through on_click
 * to set_selected and then out as CHANGE.
 */
#include "src/legacy/Layout/UICheckBox.hpp"

#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"

namespace {
const utility::Tracef tracef_box("[UICheckBox]");
// Listeners are resolved by name, so this entry must match the name the constructor registers.
const KzMethodTable<UICheckBox> methods = {{"on_click", &UICheckBox::on_click}};
}  // namespace

UICheckBox::UICheckBox(UIRecord data) : UIControl(std::move(data)) {
    // The sprite has to exist before set_selected, which draws on core_.
    core_ = engine::Sprite::create();
    set_selected(UIRecordRead::flag(record(), "selected", false));
    add_listener(UIControlEvent::CLICK, KzListener("on_click"), this);
}

KzMethod UICheckBox::find_class_method(const std::string& name) {
    // The box's own table is searched first; other names go on to the base class.
    if (auto m = methods.bind(this, name)) return m;
    return UIControl::find_class_method(name);
}

void UICheckBox::set_selected(bool selected) {
    selected_ = selected;
    std::string frame = UIRecordRead::text(record(), "texture").value_or("");
    if (selected) {
        // A selected box without a selectedTexture shows the plain picture; an empty one
        // leaves the picture as it is.
        if (auto chosen = UIRecordRead::text(record(), "selectedTexture")) frame = *chosen;
    }
    set_display_for_sprite(static_cast<engine::Sprite*>(core_.get()), frame);
}

void UICheckBox::on_click(KzEventDispatcher*, const KzArgs&) {
    // The state flips before CHANGE goes out, so listeners already read the new value.
    set_selected(!selected_);
    dispatch_event(UIControlEvent::CHANGE);
}

void UICheckBox::bind_event_handler(KzMethodOwner* handlers, bool force) {
    UIControl::bind_event_handler(handlers, force);
    auto name = UIRecordRead::text(record(), "changeListener");
    if (!name || !handlers) return;
    // An unknown handler name is logged and gets no listener.
    if (!handlers->find_method(*name)) {
        tracef_box("No change handler for '%s'.", name->c_str());
        return;
    }
    add_listener(UIControlEvent::CHANGE, KzListener(*name), handlers);
}

bool UICheckBox::has_member(const std::string& name) const {
    return name == "selected_" || name == "set_selected" || name == "is_selected" || name == "on_click" ||
           UIControl::has_member(name);
}
