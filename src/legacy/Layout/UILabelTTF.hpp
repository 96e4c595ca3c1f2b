/*
 * A label control that gives its base class read and write access to the engine text and keeps a
 * font size beside the engine's.
 */
#pragma once
// A system-font text label; `fontSize` defaults to 17.
#include "src/legacy/Layout/UILabel.hpp"

namespace engine {
class FontLabel;
}

class UILabelTTF : public UILabel {
public:
    explicit UILabelTTF(UIRecord data = nullptr);

    double get_font_size();
    void set_font_size(double size);

    double font_size_ = 17;

protected:
    std::optional<std::string> core_string() const override;
    void apply_string() override;

private:
    engine::FontLabel* label() const;
};
