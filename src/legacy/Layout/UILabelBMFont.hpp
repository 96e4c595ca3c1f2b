#pragma once
// A bitmap-font text label of the font file `fontFamily` (required).
#include "src/legacy/Layout/UILabel.hpp"

namespace engine {
class BitmapFontLabel;
}

class UILabelBMFont : public UILabel {
public:
    // UILayoutError without fontFamily.
    explicit UILabelBMFont(UIRecord data);

    std::string get_fnt_file();
    void set_fnt_file(const std::string& file);

    std::string fnt_file_;

protected:
    std::optional<std::string> core_string() const override;
    void apply_string() override;

private:
    engine::BitmapFontLabel* label() const;
};
