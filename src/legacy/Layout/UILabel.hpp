#pragma once
// The base of the two text labels: reads `text` (empty) and `fontColor` (white). It makes
// no engine node; UILabelTTF and UILabelBMFont do, and apply_* passes values to it.
#include "src/legacy/Layout/UIControl.hpp"

class UILabel : public UIControl {
public:
    explicit UILabel(UIRecord data = nullptr);

    std::string get_string();
    void set_string(const std::string& text);
    LegacyColor get_color();
    void set_color(const LegacyColor& color);

    std::string string_;
    LegacyColor color_;

protected:
    // The engine label's text, nothing without one.
    virtual std::optional<std::string> core_string() const = 0;
    virtual void apply_string() = 0;
};
