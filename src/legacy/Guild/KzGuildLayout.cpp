/*
 * Builds the common frame of the guild screens and passes their events on. The layout stacks a
 * backdrop, an optional title plate and an optional inner panel. The screen base creates that
 * layout as its child and hands events to the one listener set on it.
 */
#include "src/legacy/Guild/KzGuildLayout.hpp"

#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzGuildLayout::KzGuildLayout(std::optional<double> width, std::optional<double> height,
                             std::optional<std::string> title)
    : title_(std::move(title)), width_(width.value_or(WIDTH)), height_(height.value_or(HEIGHT)) {
    name_ = "KzGuildLayout";
    set_content_size(width_, height_);
    register_touch_handler([](const std::string& phase, double, double, int) { return phase == PHASE_BEGAN; },
                           TOUCH_LAYER_VIEW);
    set_enable_touch(true);
    bg1_ = KzUtil::create_bg1(width_, height_);
    bg1_->set_position(width_ / 2, height_ / 2);
    add_child(bg1_);
    // Without a title no plate is built; update_title makes it on first use and afterwards only
    // changes the label.
    if (title_) make_title(*title_);
}

void KzGuildLayout::make_title(const std::string& text) {
    auto [plate, label] = GuildViewHelper::create_title(text.empty() ? " " : text);
    plate->set_position(width_ / 2, height_ - 44);
    add_child(plate, 10);
    title_plate_ = plate;
    title_ttf_ = label;
}

std::shared_ptr<KzScale9Sprite> KzGuildLayout::add_bg2(std::optional<double> width, std::optional<double> height) {
    const double w = width.value_or(905), h = height.value_or(464);
    bg2_ = KzUtil::create_bg2(w, h);
    // Positions are centres, so half the size is added to the margin: 905 x 464 gives (477.5,
    // 257), which puts the left and bottom edges at 25.
    bg2_->set_position(25 + w / 2, 25 + h / 2);
    add_child(bg2_);
    return bg2_;
}

void KzGuildLayout::update_title(const std::string& title) {
    title_ = title;
    if (title_ttf_)
        title_ttf_->set_string(title.empty() ? " " : title);
    else
        make_title(title);
}

KzGuildScreen::KzGuildScreen(double width, double height, std::optional<std::string> title)
    : width_(width), height_(height) {
    set_content_size(width, height);
    layout_ = std::make_shared<KzGuildLayout>(width, height, std::move(title));
    add_child(layout_);
    GuildViewHelper::set_node_in_center(*this);
}

void KzGuildScreen::dispatch_event(int event, const std::any& data) {
    // The listener is a member of this screen, so losing the last reference during the call would
    // destroy the function while it is still running.
    auto keep = self();  // the listener may end the screen
    if (listener_) listener_(event, data);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildLayout", [] { return std::any{}; });
