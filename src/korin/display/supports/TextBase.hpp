#pragma once
// The common base of text widgets: text, text colour, and sizes where 0 means "the size
// of the text".
#include "src/korin/display/UIWidget.hpp"

namespace engine {
class FontLabel;
}

namespace korin::display {

class TextBase : public UIWidget {
public:
    virtual std::string getText();
    virtual void setText(const std::string& text);
    uint32_t getTextColor() { return getColor(); }
    void setTextColor(uint32_t color) { setColor(color); }
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    void construct(const nlohmann::json& record) override;
    engine::FontLabel* label();
    // The engine's text-alignment codes of the record.
    void applyTextAlign(const nlohmann::json& record);
};

}  // namespace korin::display
