/*
 * Wraps the engine's font, outlined, bitmap and atlas labels in game-layer nodes. Each node keeps
 * its engine label in core_ and makes text calls through a dynamic_cast, so a text change does
 * nothing when the node is missing or of another kind. The system font label can throttle its
 * text: set_string then parks it in update_str_ and a frame callback shows it later. The two
 * multi-colour labels collect runs in info_list_; their update_label joins the runs, sets the text
 * through the base class and then tints the glyph sprites by tag.
 */
#include "src/legacy/Misc/KzLabelTTF.hpp"

#include <cmath>
#include <cstdio>

#include "platform/engine/label/AtlasLabel.hpp"
#include "platform/engine/label/BitmapFontLabel.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/label/KzStrokeLabel.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// A whole number below 1e15 in size prints all its digits, so 12.0 gives "12". Everything else
// takes the %.14g form: 0.1 + 0.2 gives "0.3", 1e15 gives "1e+15", and infinities and NaN land
// there too because the finite test comes first.
std::string kz_number_text(double value) {
    char buf[64];
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

namespace {

// Bytes of the glyph that starts with this byte, as the multi-colour walk counts them:
// one for tab, carriage return and printable ASCII, three for anything else (a Chinese
// character in UTF-8; a line feed counts as three too).
size_t glyph_bytes(unsigned char first) {
    return (first == 9 || first == 13 || (first >= 27 && first <= 126)) ? 1 : 3;
}

std::string joined(const std::vector<KzLabelRun>& runs) {
    std::string text;
    for (const auto& run : runs) text += run.str_;
    return text;
}

// Tints the engine label's glyph sprites run by run. The label numbers its glyphs from
// `first_tag`; a glyph sprite below y 14 also tints the next tag and skips it.
void tint_runs(const std::shared_ptr<engine::Node>& label, const std::vector<KzLabelRun>& runs,
               int first_tag) {
    if (!label) return;
    // The tag carries on from one run to the next, so the runs must be in the order of the shown
    // text. With first_tag 1 and the runs "AB" and "C", A and B take tags 1 and 2 and C takes tag
    // 3 in the second run's colour.
    int tag = first_tag;
    for (const auto& run : runs) {
        // A run added without a colour id is tinted as id 1.
        const LegacyColor color = KzColor::create(run.color_flag_.value_or(1));
        size_t i = 0;
        while (i < run.str_.size()) {
            // The tag advances only when a sprite is found, while the byte index advances on every
            // pass, so the walk ends even when the label has no sprites.
            if (auto glyph = label->getChildByTag(tag)) {
                setNodeColor(*glyph, color);
                // A low glyph uses up two tags for one character of text: if the sprite with tag 3
                // is at y 10, tags 3 and 4 are both tinted and the next character looks up tag 5.
                if (glyph->getPositionY() < 14) {
                    if (auto next = label->getChildByTag(tag + 1)) setNodeColor(*next, color);
                    ++tag;
                }
                ++tag;
            }
            i += glyph_bytes(static_cast<unsigned char>(run.str_[i]));
            tracef("update_label: byte %zu tag %d", i, tag);
        }
    }
}

// Keeps the order of the pairs; every run made here has a colour id.
std::vector<KzLabelRun> runs_of(const std::vector<std::pair<std::string, int>>& pairs) {
    std::vector<KzLabelRun> runs;
    runs.reserve(pairs.size());
    for (const auto& [text, id] : pairs) runs.push_back({text, id});
    return runs;
}

}  // namespace

// ---- KzLabelTTF ----

KzLabelTTF::KzLabelTTF(std::optional<std::string> text, std::optional<std::string> font,
                       std::optional<double> font_size, std::optional<LegacySize> dimensions,
                       std::optional<int> h_alignment, std::optional<int> v_alignment,
                       std::optional<double> stroke_size) {
    const std::string t = text.value_or("");
    const std::string f = font.value_or("Arial");
    const double size = font_size.value_or(25);
    // The presence of a stroke size decides, not its value. label_type_ has to match the label
    // made here, since get_string relies on it.
    if (stroke_size) {
        core_ = KzStrokeLabel::create(t, f, size, engine::Color3(255, 255, 255), engine::Color3(0, 0, 0),
                                      *stroke_size);
        label_type_ = 1;
    } else {
        const LegacySize d = dimensions.value_or(LegacySize{0, 0});
        core_ = engine::FontLabel::create(t, f, size, engine::Size(d.width, d.height),
                                          static_cast<engine::TextAlignH>(h_alignment.value_or(1)),
                                          static_cast<engine::TextAlignV>(v_alignment.value_or(1)));
        label_type_ = 2;
    }
}

void KzLabelTTF::show_text(const std::string& text) {
    // The cast also yields null for an empty core_, so no separate check is needed.
    if (auto* label = dynamic_cast<engine::FontLabel*>(core_.get())) label->setString(text);
}

void KzLabelTTF::set_string(const std::optional<std::string>& text) {
    if (!text) return;
    // A later text overwrites one still waiting, so texts set in between are never shown.
    if (update_frame_num_)
        update_str_ = text;
    else
        show_text(*text);
}

void KzLabelTTF::set_update_frame(int n) {
    // Set before scheduling because the callback dereferences it. It also switches set_string over
    // to parking its text, so it must stay set for as long as the callback runs.
    update_frame_num_ = n;
    frame_idx_ = 0;
    const auto alive = life_token();
    schedule_update_with_priority(
        [this, alive](double) {
            // The callback captures a raw this, so the life token has to be tested before any
            // member is touched.
            if (alive.expired()) return;
            ++frame_idx_;
            // With n = 2 the counter reaches 1, 2, then 3, which is over 2: the waiting text is
            // shown on every third frame. With n = 0 that happens on every frame.
            if (frame_idx_ > *update_frame_num_) {
                frame_idx_ = 0;
                if (update_str_) {
                    show_text(*update_str_);
                    // Emptied once shown, so later periods leave the engine label alone until a
                    // new text is set.
                    update_str_.reset();
                }
            }
        },
        0);
}

std::optional<std::string> KzLabelTTF::get_string() const {
    // While throttled, a plain label reports the text on screen, not the one waiting in
    // update_str_.
    if (label_type_ == 1) return std::nullopt;
    auto* label = dynamic_cast<engine::FontLabel*>(core_.get());
    return label ? label->getString() : std::string();
}

void KzLabelTTF::set_opacity(double opacity) {
    if (core_) core_->setOpacity(kz_opacity_byte(opacity));
}

// ---- KzLabelTTFColor ----

KzLabelTTFColor::KzLabelTTFColor(std::optional<std::string> text, std::optional<std::string> font,
                                 std::optional<double> font_size, std::optional<LegacySize> dimensions,
                                 std::optional<int> h_alignment, std::optional<int> v_alignment,
                                 std::optional<double> stroke_size)
    : KzLabelTTF(text, std::move(font), font_size, dimensions, h_alignment, v_alignment, stroke_size) {
    trace("KzLabelTTFColor");
    // The base constructor already shows the text; this only records it as a run, so a later
    // update_label keeps it and tints it. The text is copied to the base rather than moved because
    // it is read again here.
    if (text) add_string(*text, 1);
}

void KzLabelTTFColor::add_string(const std::string& text, std::optional<int> color_id) {
    info_list_.push_back({text, color_id});
}

void KzLabelTTFColor::set_string_tbl(const std::vector<std::pair<std::string, int>>& runs) {
    info_list_ = runs_of(runs);
    trace(std::to_string(runs.size()));
    // An empty list joins to "", which clears the label.
    update_label();
}

void KzLabelTTFColor::update_label() {
    // Goes through the virtual set_string, so a throttle set on the base label applies here too.
    // The text is set before tinting because the tags belong to the sprites of the label's text.
    set_string(joined(info_list_));
    tint_runs(core_, info_list_, 1);
}

// ---- KzLabelBMFont ----

KzLabelBMFont::KzLabelBMFont(const std::string& text, const std::string& font_file,
                             std::optional<double> width, std::optional<int>, std::optional<int>,
                             std::optional<LegacyPoint> image_offset) {
    const LegacyPoint offset = image_offset.value_or(LegacyPoint{0, 0});
    core_ = engine::BitmapFontLabel::create(text, font_file,
                                            width.value_or(engine::BitmapFontLabel::AUTOMATIC_WIDTH),
                                            engine::TextAlignH::LEFT, engine::Vec2(offset.x, offset.y));
    // True only while core_ holds a bitmap label; the fallback below sets it back to false.
    is_batch_ = true;
    if (!core_) {
        // A font that cannot be loaded (its error is logged) leaves the text readable in the
        // default font instead of a label with no node at all, as a missing picture shows a
        // stand-in.
        core_ = engine::FontLabel::create(text, "res/font/default.ttf", 24);
        is_batch_ = false;
    }
}

void KzLabelBMFont::set_string(const std::string& text) {
    // Tries both kinds of node the constructor can leave in core_, so callers need not know
    // whether the bitmap font loaded.
    if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(core_.get()))
        label->setString(text);
    else if (auto* stand_in = dynamic_cast<engine::FontLabel*>(core_.get()))
        stand_in->setString(text);
}

std::string KzLabelBMFont::get_string() const {
    if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(core_.get())) return label->getString();
    if (auto* stand_in = dynamic_cast<engine::FontLabel*>(core_.get())) return stand_in->getString();
    return std::string();
}

void KzLabelBMFont::set_opacity(double opacity) {
    if (core_) core_->setOpacity(kz_opacity_byte(opacity));
}

// ---- KzLabelBMFontColor ----

KzLabelBMFontColor::KzLabelBMFontColor(const std::string& text, const std::string& font_file,
                                       std::optional<double> width, std::optional<int> alignment,
                                       std::optional<int> fifth, std::optional<LegacyPoint> image_offset)
    : KzLabelBMFont(text, font_file, width, alignment, fifth, image_offset) {
    trace("KzLabelBMFontColor");
    // Text is a required argument here, so there is always a first run, even if it is empty.
    add_string(text, 1);
}

void KzLabelBMFontColor::add_string(const std::string& text, std::optional<int> color_id) {
    info_list_.push_back({text, color_id});
}

void KzLabelBMFontColor::set_string_tbl(const std::vector<std::pair<std::string, int>>& runs) {
    info_list_ = runs_of(runs);
    trace(std::to_string(runs.size()));
    update_label();
}

void KzLabelBMFontColor::update_label() {
    set_string(joined(info_list_));
    // Tags start from 0 for this label, whereas the system font version starts from 1.
    tint_runs(core_, info_list_, 0);
}

// ---- KzLabelAtlas ----

KzLabelAtlas::KzLabelAtlas(const std::string& text, const std::string& char_map_file, int glyph_width,
                           int glyph_height, int first_char) {
    core_ = engine::AtlasLabel::create(text, char_map_file, glyph_width, glyph_height, first_char);
}

void KzLabelAtlas::set_string(const std::string& text) {
    // There is no fallback label in this class: without an atlas label the new text is dropped.
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(core_.get())) label->setString(text);
}

// Registers the module name during static initialisation; the factory yields an empty std::any.
static KzModuleRegistrar registrar("legacy.Misc.KzLabelTTF", [] { return std::any{}; });
