#pragma once
// The engine's one-line text field with a placeholder. Its hit test also opens the
// on-screen keyboard on a point inside and closes it on a point outside, so a window that
// tests it at every began touch opens and closes the keyboard by taps.
#include <optional>
#include <string>

#include "src/legacy/Misc/KzNode.hpp"

namespace engine {
class TextField;
}

class KzTextFieldTTF : public KzNode {
public:
    // Defaults: placeholder "", size (0, 0) (fits the text), alignment 0, "Arial", 25.
    explicit KzTextFieldTTF(std::optional<std::string> placeholder = std::nullopt,
                            std::optional<LegacySize> size = std::nullopt,
                            std::optional<int> alignment = std::nullopt,
                            std::optional<std::string> font = std::nullopt,
                            std::optional<double> font_size = std::nullopt);

    void attach_with_ime();
    void detach_with_ime();
    std::string get_string() const;
    void set_string(const std::string& text);
    bool is_in_pos(double x, double y) override;
    void init() {}

    engine::TextField* field() const;
};
