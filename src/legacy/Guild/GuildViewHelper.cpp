/*
 * Builds the shared pieces of the guild screens: title plates, page panels, buttons, labels and
 * lines. create_title, create_page_panel and create_button return nodes that the caller must still
 * add, while the helpers that take a node attach their result to it, except set_node_in_center,
 * which only moves it. Frames are scaled from their reported size, with a fallback where none is
 * reported, so the layout does not depend on the artwork's dimensions.
 */
#include "src/legacy/Guild/GuildViewHelper.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace GuildViewHelper {

// The plate has no size of its own and its children are centred on its origin, so placing the
// plate places the middle of the title. The label is returned beside it so that the caller can
// change the text without a rebuild.
std::pair<std::shared_ptr<KzNode>, std::shared_ptr<KzLabelTTF>> create_title(const std::string& text) {
    auto plate = std::make_shared<KzLayer>();
    plate->set_content_size(0, 0);
    auto bg = plate->add_sprite("frameui_info_bg", {0, 0}, std::make_pair(0.5, 0.5));
    const LegacySize size = bg->get_content_size().value_or(LegacySize{240, 44});
    // Zero sizes are skipped because they would be divisors. A frame of 130 x 22 is scaled by 2
    // both ways and comes out 260 x 44.
    if (size.width > 0 && size.height > 0) {
        bg->set_scaleX(260 / size.width);
        bg->set_scaleY(44 / size.height);
    }
    bg->set_opacity(150);
    // These offsets are half the plate's height of 44, so the lines run along its upper and lower
    // edges. Width and height are tested apart, so a line with one zero side is still scaled on
    // the other.
    for (double y : {22.0, -22.0}) {
        auto line = plate->add_sprite("guild_gold_line_center", {0, y}, std::make_pair(0.5, 0.5));
        const LegacySize l = line->get_content_size().value_or(LegacySize{240, 2});
        if (l.width > 0) line->set_scaleX(240 / l.width);
        if (l.height > 0) line->set_scaleY(KzTableView::LINE_HEIGHT / l.height);
    }
    auto label = plate->add_label_ttf(text.empty() ? " " : text, 26, {0, 0}, KzColor::TITLE, std::make_pair(0.5, 0.5));
    return {plate, label};
}

// The position is worked out as a lower left corner: a 400 x 300 node with the screen centre at
// (480, 320) goes to (280, 170). The size is read once, so set it before the call and call again
// after changing it.
void set_node_in_center(KzNode& node) {
    const LegacySize size = node.get_content_size().value_or(LegacySize{});
    node.set_position(g_pos_center.x - size.width / 2, g_pos_center.y - size.height / 2);
}

namespace {
// A page button no larger than 30 x 40.
void fit_button(KzButton& button) {
    const LegacySize size = button.get_content_size().value_or(LegacySize{30, 40});
    // One factor for both axes keeps the frame's shape, and the 1.0 stops small frames from
    // growing. For 60 x 50 the candidates are 1, 0.5 and 0.8, so the button becomes 30 x 25.
    if (size.width > 0 && size.height > 0) button.set_scale(std::min({1.0, 30 / size.width, 40 / size.height}));
}
}  // namespace

// The buttons change no page themselves; they only call on_pre_callback_ or on_next_callback_.
// Both are looked up at tap time, so the owner may set or replace them after construction, and a
// tap with none set does nothing.
PagePanel::PagePanel() {
    set_content_size(100, 51);
    auto bg = KzUtil::create_bg2(56, 36);
    bg->set_position(50, 25.5);
    add_child(bg);
    page_label_ = add_label_ttf("0/0", 20, {50, 25.5}, KzColor::VALUE, std::make_pair(0.5, 0.5));
    const auto alive = life_token();
    pre_button_ = std::make_shared<KzButton>("plist", "frameui_small_nextpage",
                                             [this, alive] {
                                                 if (!alive.expired() && on_pre_callback_) on_pre_callback_();
                                             },
                                             TOUCH_LAYER_VIEW - 2);
    fit_button(*pre_button_);
    pre_button_->set_position(0, 25.5);
    if (pre_button_->core_) pre_button_->core_->setName("guild_page_pre");
    add_child(pre_button_);
    next_button_ = std::make_shared<KzButton>("plist", "frameui_small_nextpage",
                                              [this, alive] {
                                                  if (!alive.expired() && on_next_callback_) on_next_callback_();
                                              },
                                              TOUCH_LAYER_VIEW - 2);
    fit_button(*next_button_);
    // Both buttons use the same frame, so this one is turned round to point the other way.
    next_button_->set_rotation(180);
    next_button_->set_position(100, 25.5);
    if (next_button_->core_) next_button_->core_->setName("guild_page_next");
    add_child(next_button_);
}

std::shared_ptr<PagePanel> create_page_panel() {
    return std::make_shared<PagePanel>();
}

// The callback goes to the button as it is, with no life token added, so the caller must guard
// whatever it captures.
std::shared_ptr<KzButton> create_close_back_button(KzNode& node, double width, double height, bool is_close,
                                                   std::function<void()> callback) {
    auto button = std::make_shared<KzCloseButton>("plist", is_close ? "frameui_close" : "frameui_comeback",
                                                  std::move(callback), TOUCH_LAYER_VIEW - 2);
    const LegacySize size = button->get_content_size().value_or(LegacySize{64, 64});
    // Leaves a gap of 10 to the top and right edges: a 64 x 64 button in an 800 x 500 area is
    // placed at (758, 458).
    button->set_position(width - 10 - size.width / 2, height - 10 - size.height / 2);
    if (button->core_) button->core_->setName(is_close ? "guild_close" : "guild_back");
    // The high z-order keeps the button above siblings added with lower ones, whatever the order
    // of adding.
    node.add_child(button, 9999);
    return button;
}

std::shared_ptr<KzButton> create_button(const std::string& text, std::function<void()> callback,
                                        const std::string& name) {
    auto button = std::make_shared<KzButton>("plist", "frameui_normalbutton", std::move(callback),
                                             TOUCH_LAYER_VIEW - 2, text, 22.0);
    if (button->core_) button->core_->setName(name);
    return button;
}

// The caption is anchored at its right end and the value at its left, so they meet at x with a gap
// of 4 and grow away from each other. Only the value label is returned, for later updates.
std::shared_ptr<KzLabelTTF> create_label_pair(KzNode& parent, const std::string& caption, const std::string& value,
                                              double x, double y) {
    parent.add_label_ttf(caption, 20, {x, y}, KzColor::TITLE, std::make_pair(1.0, 0.5));
    return parent.add_label_ttf(value, 20, {x + 4, y}, KzColor::VALUE, std::make_pair(0.0, 0.5));
}

std::shared_ptr<KzLabelTTF> create_wrap_label(KzNode& parent, const std::string& text, double size, double x,
                                              double y, double width, double height) {
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", size, LegacySize{width, height}, 0, 0);
    // With this anchor x and y name the top left corner: a box 100 high at y 300 reaches down to
    // 200.
    label->set_anchor_point(0, 1);
    label->set_position(x, y);
    parent.add_child(label);
    return label;
}

// The flag picks the end and centre frames together, so the two always match in colour.
void add_line(KzNode& parent, double x, double y, double width, bool gold) {
    auto line = std::make_shared<KzRectCombinationLayer>(width, gold ? "guild_gold_line_left" : "guild_dark_line_left",
                                                         gold ? "guild_gold_line_center" : "guild_dark_line_center",
                                                         KzTableView::LINE_HEIGHT);
    line->set_position(x, y);
    parent.add_child(line);
}

}  // namespace GuildViewHelper

static KzModuleRegistrar registrar("legacy.Guild.GuildViewHelper", [] { return std::any{}; });
