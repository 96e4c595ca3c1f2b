#pragma once
// The game layer's text labels: KzLabelTTF (system font, plain or outlined),
// KzLabelTTFColor (runs of text in different colours), KzLabelBMFont (bitmap font, the
// battle's damage numbers), KzLabelBMFontColor and KzLabelAtlas (fixed-size glyphs cut from
// one picture). Text is UTF-8. Alignment codes: horizontal 0 left, 1 centre, 2 right;
// vertical 0 top, 1 centre, 2 bottom. Dimensions (0, 0) fit the text and never wrap.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Misc/KzNode.hpp"

// A number as the game layer shows it: whole numbers without a fraction ("12"), others
// with up to 14 significant digits.
std::string kz_number_text(double value);

// One coloured run of a multi-colour label.
struct KzLabelRun {
    std::string str_;
    std::optional<int> color_flag_;
};

class KzLabelTTF : public KzNode {
public:
    // A stroke size (0 included) makes the outlined label: white text with a black outline
    // of that width, dimensions and alignments unused. Otherwise the plain label. Defaults:
    // text "", font "Arial", size 25, dimensions (0, 0), both alignments centred (1).
    explicit KzLabelTTF(std::optional<std::string> text = std::nullopt,
                        std::optional<std::string> font = std::nullopt,
                        std::optional<double> font_size = std::nullopt,
                        std::optional<LegacySize> dimensions = std::nullopt,
                        std::optional<int> h_alignment = std::nullopt,
                        std::optional<int> v_alignment = std::nullopt,
                        std::optional<double> stroke_size = std::nullopt);

    // No text changes nothing. While throttled the text waits for the next allowed change.
    virtual void set_string(const std::optional<std::string>& text);
    void set_string(double number) { set_string(kz_number_text(number)); }
    void set_string(const char* text) { set_string(text ? std::optional<std::string>(text) : std::nullopt); }
    // Shows at most one text change every n + 1 frames, always the latest text set.
    void set_update_frame(int n);
    // The plain label's text ("" without an engine node); nothing for an outlined label.
    std::optional<std::string> get_string() const;
    void set_opacity(double opacity);

    int label_type_ = 2;
    std::optional<int> update_frame_num_;
    int frame_idx_ = 0;
    std::optional<std::string> update_str_;

protected:
    void show_text(const std::string& text);
};

class KzLabelTTFColor : public KzLabelTTF {
public:
    // The base label's arguments; a text given becomes one run of colour id 1.
    explicit KzLabelTTFColor(std::optional<std::string> text = std::nullopt,
                             std::optional<std::string> font = std::nullopt,
                             std::optional<double> font_size = std::nullopt,
                             std::optional<LegacySize> dimensions = std::nullopt,
                             std::optional<int> h_alignment = std::nullopt,
                             std::optional<int> v_alignment = std::nullopt,
                             std::optional<double> stroke_size = std::nullopt);
    // Appends a run; shows nothing until update_label.
    void add_string(const std::string& text, std::optional<int> color_id);
    // Replaces every run and shows them.
    void set_string_tbl(const std::vector<std::pair<std::string, int>>& runs);
    // Shows the joined runs and tints their glyph sprites run by run.
    void update_label();

    std::vector<KzLabelRun> info_list_;
};

class KzLabelBMFont : public KzNode {
public:
    // Always aligned left whatever the fourth and fifth arguments hold; width -1 (the
    // default) never wraps; lines break between any two glyphs.
    explicit KzLabelBMFont(const std::string& text, const std::string& font_file,
                           std::optional<double> width = std::nullopt,
                           std::optional<int> alignment = std::nullopt,
                           std::optional<int> fifth = std::nullopt,
                           std::optional<LegacyPoint> image_offset = std::nullopt);
    void set_string(const std::string& text);
    void set_string(double number) { set_string(kz_number_text(number)); }
    std::string get_string() const;
    void set_opacity(double opacity);
};

class KzLabelBMFontColor : public KzLabelBMFont {
public:
    explicit KzLabelBMFontColor(const std::string& text, const std::string& font_file,
                                std::optional<double> width = std::nullopt,
                                std::optional<int> alignment = std::nullopt,
                                std::optional<int> fifth = std::nullopt,
                                std::optional<LegacyPoint> image_offset = std::nullopt);
    void add_string(const std::string& text, std::optional<int> color_id);
    void set_string_tbl(const std::vector<std::pair<std::string, int>>& runs);
    void update_label();

    std::vector<KzLabelRun> info_list_;
};

class KzLabelAtlas : public KzNode {
public:
    KzLabelAtlas(const std::string& text, const std::string& char_map_file, int glyph_width, int glyph_height,
                 int first_char);
    void set_string(const std::string& text);
    void set_string(double number) { set_string(kz_number_text(number)); }
};
