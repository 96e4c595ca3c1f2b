/*
 * Lays out the shared window frame and the rows of a gift list, in units scaled by g_res.
 * build_frame adds the parts to the view and also hands them back in a Frame, so the window can
 * move the marker and reach its buttons later. add_gift_line draws one row into a scrolling list,
 * leaving the reward slots to a callback and the button's claim state to its caller.
 */
#include "src/legacy/Activity/KzActivityFrame.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"

namespace activity_ui {

namespace {
constexpr int kTopZ = 100;
}

std::shared_ptr<KzLabelTTF> text(const std::string& s, double size, double x, double y, double ax) {
    auto l = std::make_shared<KzLabelTTF>(s, "Arial", size);
    l->set_anchor_point(ax, 0.5);
    l->set_position(x, y);
    return l;
}

// The smaller ratio wins and may also enlarge: a 200 × 100 node fitted to 100 × 100 gets scale
// 0.5, a 50 × 50 node fitted to 100 × 80 gets 1.6.
void fit(KzNode& node, double w, double h) {
    const auto size = node.get_content_size();
    if (!size || size->width <= 0 || size->height <= 0) return;
    node.set_scale(std::min(w / size->width, h / size->height));
}

Frame build_frame(KzLayerView& view, const FrameOptions& options) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double width = view.width_, height = view.height_;
    const auto alive = view.life_token();
    Frame out;
    auto bg = KzUtil::create_bg1(width, height);
    bg->set_position(c.x, c.y);
    view.add_child(bg);
    view.add_child(text(options.title, 30, c.x, c.y + height / 2 - 30 * res, 0.5), 5);

    // Copied because the button keeps its callback after `options`, often a local of the caller,
    // is gone.
    auto on_close = options.on_close;
    out.close_button = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [alive, on_close] {
            if (!alive.expired() && on_close) on_close();
        },
        TOUCH_LAYER_VIEW - 1);
    out.close_button->set_position(c.x + width / 2 - 20 * res, c.y + height / 2 - 20 * res);
    if (out.close_button->core()) out.close_button->core()->setName(options.close_name);
    view.add_child(out.close_button, kTopZ);

    const double left = c.x - width / 2 + 25 * res;
    // The column starts 65 units below the window's top edge and ends 25 above the bottom, hence
    // the 90 taken from its height. KzActivityView repeats the 25 and 65 for its content, so
    // change them together.
    const double inner_top = c.y + height / 2 - 65 * res;
    auto column = KzUtil::create_bg2(options.column_width * res, height - 90 * res);
    column->set_anchor_point(0, 1);
    column->set_position(left, inner_top);
    view.add_child(column);
    auto on_select = options.on_select;
    for (size_t i = 0; i < options.buttons.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        auto button = std::make_shared<KzButton>(
            "plist", "activit_changebtn",
            [alive, on_select, number] {
                if (!alive.expired() && on_select) on_select(number);
            },
            TOUCH_LAYER_VIEW, options.buttons[i].first, 24.0);
        // With a row step of 80 the buttons sit 50, 130 and 210 units below the column's top.
        button->set_position(left + options.column_width / 2 * res,
                             inner_top - (50 + options.row_step * static_cast<double>(i)) * res);
        if (button->core()) button->core()->setName(options.buttons[i].second);
        view.add_child(button, 10);
        out.buttons.push_back(button);
    }
    // The marker lies under the buttons, a little larger than one.
    out.marker = std::make_shared<KzSprite>();
    out.marker->set_sprite_from_frame_name(options.marker_frame);
    // The two axes scale separately: for a 150 × 60 button the marker becomes 166 × 72. Without
    // buttons or a marker size its scale is left alone. Its position is not set here; the window
    // does that when a tab is chosen.
    if (!out.buttons.empty()) {
        const auto size = out.buttons.front()->get_content_size().value_or(LegacySize{150, 60});
        if (const auto own = out.marker->get_content_size(); own && own->width > 0 && own->height > 0) {
            out.marker->set_scaleX((size.width + 16) / own->width);
            out.marker->set_scaleY((size.height + 12) / own->height);
        }
    }
    view.add_child(out.marker, 9);
    return out;
}

std::shared_ptr<KzSpriteButton> add_gift_line(
    KzLayerMask& list, double height, double line_step, double content_width, size_t index, const GiftLine& line,
    const std::function<void(const std::vector<KzIdCount>&, double x, double y)>& add_slots) {
    const double res = g_res;
    const double y = height - (45 + line_step * static_cast<double>(index)) * res;
    list.add_layer_object(text(line.caption, 20, 10 * res, y), 2);
    // A line without a reward still calls `add_slots`, with an empty list, so its empty slot
    // frames can be drawn.
    static const std::vector<KzIdCount> kNone;
    add_slots(line.reward ? *line.reward : kNone, line.slots_x, y);
    auto button = std::make_shared<KzSpriteButton>("plist", "frameui_normalbutton", line.on_claim,
                                                   std::string("领取"), 22.0);
    fit(*button, 120 * res, 50 * res);
    button->set_position((content_width - 70) * res, y);
    if (button->core()) button->core()->setName(line.button_name);
    list.add_mask_child(button);
    return button;
}

}  // namespace activity_ui
