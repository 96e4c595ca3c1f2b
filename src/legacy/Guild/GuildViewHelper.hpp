#pragma once
// Builders shared by the guild screens: the title plate, centring on the screen, the page
// panel and the close or back button.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;

namespace GuildViewHelper {

// The label (size 26) centred on a translucent plate with a gold line along its top and
// bottom edges; the plate's centre is its position.
std::pair<std::shared_ptr<KzNode>, std::shared_ptr<KzLabelTTF>> create_title(const std::string& text);

// Moves the node so that its content box is centred on the screen.
void set_node_in_center(KzNode& node);

// A 100 x 51 panel: the page label ("0/0") between a previous and a next button.
class PagePanel : public KzLayer {
public:
    PagePanel();
    std::shared_ptr<KzLabelTTF> page_label_;
    std::shared_ptr<KzButton> pre_button_, next_button_;
    std::function<void()> on_pre_callback_, on_next_callback_;
};
std::shared_ptr<PagePanel> create_page_panel();

// The close picture (or the back arrow) 10 pixels inside the node's top-right corner, above
// every other child; a press calls the callback.
std::shared_ptr<KzButton> create_close_back_button(KzNode& node, double width, double height, bool is_close,
                                                   std::function<void()> callback);

// A button with a caption in colour 2.
std::shared_ptr<KzButton> create_button(const std::string& text, std::function<void()> callback,
                                        const std::string& name);

// A caption anchored at its right end and a value anchored at its left end, font size 20,
// meeting at x; answers the value label.
std::shared_ptr<KzLabelTTF> create_label_pair(KzNode& parent, const std::string& caption, const std::string& value,
                                              double x, double y);

// A wrapping text of the box, its top-left corner at the point.
std::shared_ptr<KzLabelTTF> create_wrap_label(KzNode& parent, const std::string& text, double size, double x,
                                              double y, double width, double height);

// A gold (or dark) line of the width, its left end at the point.
void add_line(KzNode& parent, double x, double y, double width, bool gold = true);

}  // namespace GuildViewHelper
