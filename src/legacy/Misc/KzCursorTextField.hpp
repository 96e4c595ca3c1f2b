#pragma once
// A one-line text input with a cursor inside a scroll view of fixed size that shows the
// part of the input that fits the box. Its content size is the input's designed size, so
// its hit test covers the box. The input field adapter decides what the calls do on this
// engine: input is never masked, set_enable switches the input's own touch handling off
// whatever the flag (windows route touches to it), and the scene handed over is unused.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class LegacyInputField;

class KzCursorTextField : public KzLayer {
public:
    // Defaults: placeholder "", box 100 x 50, alignment 0, "Arial", 26.
    explicit KzCursorTextField(std::optional<std::string> placeholder = std::nullopt,
                               std::optional<double> width = std::nullopt,
                               std::optional<double> height = std::nullopt,
                               std::optional<int> alignment = std::nullopt,
                               std::optional<std::string> font = std::nullopt,
                               std::optional<double> font_size = std::nullopt);

    // true opens the keyboard; false or nothing closes it.
    void focus(std::optional<bool> flag = std::nullopt);
    void attach_with_ime();
    void detach_with_ime();
    std::string get_string() const;
    // No text clears the input.
    void set_string(const std::optional<std::string>& text = std::nullopt);
    void set_is_psd(bool flag);
    void set_enable(bool flag);
    // Hands the scene's engine node to the input; no scene: nothing.
    void set_cur_scene(const KzNode* scene);

    std::shared_ptr<LegacyInputField> text_;
    std::optional<double> width_;
    std::optional<double> height_;
};
