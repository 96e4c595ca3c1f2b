#pragma once
// What the two activity windows (the operations-activity window and the daily-modes hub) draw
// alike: the window frame with its title and close button, the column of buttons on the left
// with the marker under the chosen one, and the scrolling gift lines of the claim tabs; and the
// one-line labels of every daily-mode window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"

class KzButton;
class KzCloseButton;
class KzLabelTTF;
class KzLayerMask;
class KzLayerView;
class KzNode;
class KzSprite;
class KzSpriteButton;

namespace activity_ui {

// A one-line label anchored at (ax, 0.5).
std::shared_ptr<KzLabelTTF> text(const std::string& s, double size, double x, double y, double ax = 0);
// Scales the node uniformly to fit within w × h; a node without a size stays as it is.
void fit(KzNode& node, double w, double h);

struct FrameOptions {
    std::string title;
    std::string close_name;         // the close button's node name
    std::function<void()> on_close;  // already guarded by the window's life token
    double column_width = 200;
    double row_step = 90;
    // Caption and node name of each button of the column, top down.
    std::vector<std::pair<std::string, std::string>> buttons;
    std::function<void(int)> on_select;  // the button's number from 1; guarded as on_close
    std::string marker_frame;
};

struct Frame {
    std::shared_ptr<KzCloseButton> close_button;
    std::vector<std::shared_ptr<KzButton>> buttons;
    std::shared_ptr<KzSprite> marker;
};

// Builds the frame on the window, which is centred on the screen and sized already.
Frame build_frame(KzLayerView& view, const FrameOptions& options);

// One line of a gift list: its caption at the left, the reward's slots from `slots_x`, and
// the claim button at the right end. The button is answered for its state to be set.
struct GiftLine {
    std::string caption;
    double slots_x = 0;
    const std::vector<KzIdCount>* reward = nullptr;
    std::string button_name;
    std::function<void()> on_claim;  // already guarded by the window's life token
};

// Adds line `index` (from 0) to the list whose visible height is `height`; `add_slots` draws
// the reward slots onto the list's layer at the given x and y.
std::shared_ptr<KzSpriteButton> add_gift_line(
    KzLayerMask& list, double height, double line_step, double content_width, size_t index, const GiftLine& line,
    const std::function<void(const std::vector<KzIdCount>&, double x, double y)>& add_slots);

}  // namespace activity_ui
