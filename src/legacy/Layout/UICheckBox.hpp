#pragma once
// A two-state picture: `texture` when unselected, `selectedTexture` when selected. Each
// click toggles it and dispatches CHANGE; set_selected alone dispatches nothing.
#include "src/legacy/Layout/UIControl.hpp"

class UICheckBox : public UIControl {
public:
    explicit UICheckBox(UIRecord data = nullptr);

    void set_selected(bool selected);
    bool is_selected() const { return selected_; }
    // The box's own CLICK listener.
    void on_click(KzEventDispatcher* target, const KzArgs& values);
    // clickHandler as every control, then changeListener to CHANGE.
    void bind_event_handler(KzMethodOwner* handlers, bool force = false) override;
    bool has_member(const std::string& name) const override;

    bool selected_ = false;

protected:
    KzMethod find_class_method(const std::string& name) override;
};
