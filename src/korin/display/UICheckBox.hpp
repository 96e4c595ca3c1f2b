#pragma once
// A check box: a button without press behaviour whose clicks toggle `selected` and
// raise CHANGE (after the state and the skin have changed).
#include "src/korin/display/UIButton.hpp"

namespace korin::display {

class UICheckBox : public UIButton {
public:
    static std::shared_ptr<UICheckBox> create(const nlohmann::json& record = nlohmann::json::object());

    bool _selected = false;
    bool getSelected() const { return _selected; }
    void setSelected(bool selected);

protected:
    void construct(const nlohmann::json& record) override;
};

}  // namespace korin::display
