#pragma once
// A picture: a sprite frame by name or a picture file (a text that holds a dot); a
// nine-slice frame when the record gives any inset.
#include "src/korin/display/UIWidget.hpp"

namespace korin::display {

class UIImage : public UIWidget {
public:
    static std::shared_ptr<UIImage> create(const nlohmann::json& record = nlohmann::json::object());

    std::string _content;
    void setContent(const std::string& image);
    bool getGray();
    void setGray(bool gray);
    void setMask(const std::string& maskPicture);

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
};

}  // namespace korin::display
