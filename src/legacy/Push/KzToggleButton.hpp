#pragma once
// An on/off pair on one line: description, on text and button, off text and button; the
// chosen button carries its mark. Shows both marks until the first turn_on.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;
class KzSprite;

class KzToggleButton : public KzLayer {
public:
    KzToggleButton(const std::string& frame_type, const std::string& button_picture,
                   const std::string& mark_picture, const std::string& description, const std::string& on_text,
                   const std::string& off_text);

    void register_func(std::function<void()> on_function, std::function<void()> off_function);
    // Nothing when the state is the one shown.
    void turn_on(bool state);

    std::shared_ptr<KzLabelTTF> lbl_desc;
    std::shared_ptr<KzButton> on_btn_;
    std::shared_ptr<KzButton> off_btn_;
    std::shared_ptr<KzSprite> on_selected_icon_;
    std::shared_ptr<KzSprite> off_selected_icon_;
    std::optional<bool> is_on_;
    std::function<void()> on_callback_;
    std::function<void()> off_callback_;
};
