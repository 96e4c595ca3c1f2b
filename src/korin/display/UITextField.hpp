#pragma once
// A system-font label (font "simhei"), with optional outline and shadow.
#include "src/korin/display/supports/TextBase.hpp"

namespace korin::display {

class UITextField : public TextBase {
public:
    static constexpr const char* FONT = "simhei";
    static std::shared_ptr<UITextField> create(const nlohmann::json& record = nlohmann::json::object());

    double _fontSize = 20;
    double getFontSize() const { return _fontSize; }
    void setFontSize(double size);

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
};

}  // namespace korin::display
