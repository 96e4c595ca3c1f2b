#pragma once
// A one-line text input. It takes the keyboard while it is the stage's focus; the
// record's `text` is its placeholder and the field starts empty.
#include "src/korin/display/supports/TextBase.hpp"

namespace engine {
class TextField;
}

namespace korin::display {

class UITextInput : public TextBase {
public:
    static constexpr const char* FONT_FILE = "res/font/default.ttf";
    static constexpr double DEFAULT_FONT_SIZE = 20;  // when the record gives none
    static std::shared_ptr<UITextInput> create(const nlohmann::json& record = nlohmann::json::object());

    int maxLength = 0;

    std::string getText() override;
    void setText(const std::string& text) override;
    std::string getPlaceHolder();
    void setPlaceHolder(const std::string& text);
    void focusInHandler();
    void focusOutHandler();
    engine::TextField* field();

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;

private:
    bool detaching_ = false;  // inside focusOutHandler's own detach
};

}  // namespace korin::display
