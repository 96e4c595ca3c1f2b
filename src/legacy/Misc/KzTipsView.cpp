/*
 * Lays out a tip from its top edge down and handles the touches on it. The add_ functions for text
 * and dividers form a chain: each takes the offset where it starts and returns the offset for the
 * next one, so a caller threads one running value through them. Offsets are negative and are added
 * to height_ to get a y inside the tip. Action buttons stand outside this chain, and their
 * position is left to the caller.
 */
#include "src/legacy/Misc/KzTipsView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr double kBesideRise = 37;
constexpr double kLineGap = 6;
// The colour of a value beside its label.
const LegacyColor kLabelColor{230, 200, 120};

// The font size stands in for the height when the label has no measured size.
double label_height(const KzLabelTTF& label, double size) {
    return label.get_content_size().value_or(LegacySize{0, size}).height;
}
}  // namespace

KzTipsView::KzTipsView(double width, double height, int priority) : width_(width), height_(height) {
    name_ = "KzTipsView";
    set_content_size(width, height);
    layer_ = KzLayer::add_touch_layer(
        *this,
        [this](const std::string& phase, double x, double y, int) {
            // Both handlers are virtual, so a derived tip changes its touch behaviour by
            // overriding them, without replacing this callback.
            if (phase == PHASE_BEGAN) return on_touch_begin(x, y);
            if (phase == PHASE_ENDED) on_touch_end(x, y);
            return false;
        },
        priority);
}

bool KzTipsView::is_in_pos(double x, double y) {
    // The drawn box: from the lower-left corner (the anchor point less anchor x size) up.
    return box_contains(x, y, LegacySize{width_, height_});
}

bool KzTipsView::on_touch_begin(double x, double y) {
    return is_in_pos(x, y);
}

void KzTipsView::set_tips_position(const LegacyPoint& pos) {
    set_position(pos.x - width_, pos.y - height_);
}

void KzTipsView::place_beside(const LegacyPoint& pos) {
    // A 300 x 400 tip placed beside (500, 600) has its lower-left corner at (200, 237), so its top
    // edge is at 637.
    set_position(pos.x - width_, pos.y - height_ + kBesideRise);
}

void KzTipsView::config_tips() {
    batch_node_ = std::make_shared<KzLayer>();
    add_child(batch_node_);
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(width_ / 2, height_ / 2);
    add_child(bg);
}

std::shared_ptr<KzNode> KzTipsView::get_line() const {
    auto line = std::make_shared<KzLayer>();
    auto centre = std::make_shared<KzSprite>();
    centre->set_sprite_from_frame_name("frameui_jinseline2");
    centre->set_scaleX(2);
    line->add_child(centre);
    // The centre piece is drawn at twice its width, so its unscaled width is half of what is seen.
    // A picture 100 wide covers -100 to 100, and the end pieces join at those two x values.
    const double half = centre->get_content_size().value_or(LegacySize{}).width;
    auto left = std::make_shared<KzSprite>();
    left->set_sprite_from_frame_name("frameui_jinseline1");
    left->set_anchor_point(1, 0.5);
    left->set_position(-half, 0);
    line->add_child(left);
    auto right = std::make_shared<KzSprite>();
    right->set_sprite_from_frame_name("frameui_jinseline1");
    right->set_anchor_point(1, 0.5);
    // Mirrors the picture about its anchor on the right edge, so it extends rightwards from half
    // and its inner end meets the centre piece.
    right->set_scaleX(-1);
    right->set_position(half, 0);
    line->add_child(right);
    return line;
}

std::shared_ptr<KzButton> KzTipsView::add_action_button(const std::string& text, std::function<void()> action,
                                                        double label_size) {
    auto button = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [action] {
            // The tip closes before the action runs; in the other order, a tip opened by the
            // action would be removed at once.
            if (auto layers = kz_layer_mng()) layers->remove_tips();
            if (action) action();
        },
        TOUCH_LAYER_TIPS - 1, text, label_size);
    // Found by its action's name.
    if (button->core()) button->core()->setName("tips_action_" + text);
    // Order 5 puts the button above the text and dividers, which go in at 2.
    add_child(button, 5);
    return button;
}

double KzTipsView::add_text(const std::string& text, double offset, double size, const LegacyColor& color,
                            double x) {
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", size);
    label->set_anchor_point(0, 1);
    label->set_color(color);
    // With height_ 400 and offset -20 the label's top is at 380. If the label is 24 high, the
    // returned offset is -20 - 24 - 6 = -50.
    label->set_position(x, height_ + offset);
    add_child(label, 2);
    last_right_ = x + label->get_content_size().value_or(LegacySize{}).width;
    return offset - label_height(*label, size) - kLineGap;
}

double KzTipsView::add_pair(const std::string& label_text, const std::string& value, double offset,
                            double size, const LegacyColor& value_color, double x) {
    auto label = std::make_shared<KzLabelTTF>(label_text, "Arial", size);
    label->set_anchor_point(0, 1);
    label->set_color(kLabelColor);
    label->set_position(x, height_ + offset);
    add_child(label, 2);
    const double label_w = label->get_content_size().value_or(LegacySize{}).width;
    auto value_label = std::make_shared<KzLabelTTF>(value, "Arial", size);
    value_label->set_anchor_point(0, 1);
    value_label->set_color(value_color);
    value_label->set_position(x + label_w, height_ + offset);
    add_child(value_label, 2);
    last_right_ = x + label_w + value_label->get_content_size().value_or(LegacySize{}).width;
    // The step down comes from the label's height alone, so the value is expected to be one line
    // of the same font size.
    return offset - label_height(*label, size) - kLineGap;
}

double KzTipsView::add_wrapped(const std::string& text, double offset, double wrap, double size,
                               const LegacyColor& color, double x) {
    // The height of the wrapped box: as many lines as the one-line width needs.
    KzLabelTTF probe(text, "Arial", size);
    const auto one_line = probe.get_content_size().value_or(LegacySize{0, size});
    // A text 450 wide wrapped at 200 needs 3 lines; at size 20 each takes at least 24, so the box
    // is 72 high. An empty text still takes one line. wrap must be above 0, as it is the divisor.
    const double lines = std::max(1.0, std::ceil(one_line.width / wrap));
    const double box_h = lines * std::max(one_line.height, size + 4);
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", size, LegacySize{wrap, box_h}, 0, 0);
    label->set_anchor_point(0, 1);
    label->set_color(color);
    label->set_position(x, height_ + offset);
    add_child(label, 2);
    return offset - box_h - kLineGap;
}

double KzTipsView::add_divider(double offset) {
    auto line = get_line();
    // The line sits in the middle of a strip 8 high: offset -100 puts it 104 below the top edge
    // and returns -114.
    line->set_position(width_ / 2, height_ + offset - 4);
    add_child(line, 2);
    return offset - 8 - kLineGap;
}

static KzModuleRegistrar registrar("legacy.Misc.KzTipsView", [] { return std::any{}; });
