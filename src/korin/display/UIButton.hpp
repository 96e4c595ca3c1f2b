#pragma once
// A button: a skin image and a caption whose nodes hang in the button's plain node.
// It takes touches only when its record sets touchEnabled.
#include "src/korin/display/UIWidget.hpp"

namespace korin::display {

class UIImage;
class UITextField;

class UIButton : public UIWidget {
public:
    static std::shared_ptr<UIButton> create(const nlohmann::json& record = nlohmann::json::object());

    std::shared_ptr<UIImage> _skin;
    std::shared_ptr<UITextField> _label;

    void setSkin(const std::string& skin);
    void layoutComplete(bool recursion) override;
    std::string getText();
    void setText(const std::string& text);
    bool getGray();
    void setGray(bool gray);
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
};

}  // namespace korin::display
