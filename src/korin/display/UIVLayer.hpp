#pragma once
// A layer whose children are lined up by a VerticalLayout (record keys gap, childrenAlign).
// It does not size itself; adaptToContentSize does that on request.
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class UIVLayer : public UILayer {
public:
    static std::shared_ptr<UIVLayer> create(const nlohmann::json& record = nlohmann::json::object());

protected:
    std::shared_ptr<LayoutBase> makeLayout() override;
};

}  // namespace korin::display
