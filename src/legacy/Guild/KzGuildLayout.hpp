#pragma once
// The frame every full guild screen draws first (942 x 570 unless given): the outer
// background, the title plate 44 pixels below the top edge, and the inner background that
// holds a screen's content. It claims every touch that begins on the screen, so nothing
// beneath a guild screen reacts. KzGuildScreen is the base of the guild screens: a layer of
// its size centred on the screen, with its frame and its events to the controller.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzLabelTTF;
class KzScale9Sprite;

class KzGuildLayout : public KzLayer {
public:
    static constexpr double WIDTH = 942, HEIGHT = 570;

    KzGuildLayout(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt,
                  std::optional<std::string> title = std::nullopt);
    // The inner background (905 x 464 unless given), 25 pixels inside the bottom-left corner.
    std::shared_ptr<KzScale9Sprite> add_bg2(std::optional<double> width = std::nullopt,
                                            std::optional<double> height = std::nullopt);
    void update_title(const std::string& title);

    std::optional<std::string> title_;
    double width_ = WIDTH, height_ = HEIGHT;
    std::shared_ptr<KzScale9Sprite> bg1_, bg2_;
    std::shared_ptr<KzNode> title_plate_;
    std::shared_ptr<KzLabelTTF> title_ttf_;

private:
    void make_title(const std::string& text);
};

class KzGuildScreen : public KzLayer {
public:
    using EventFunc = std::function<void(int event, const std::any& data)>;

    KzGuildScreen(double width, double height, std::optional<std::string> title);
    void set_event_listener(EventFunc listener) { listener_ = std::move(listener); }
    // Raises an event to the listener (the guild controller).
    void dispatch_event(int event, const std::any& data = {});

    double width_, height_;
    std::shared_ptr<KzGuildLayout> layout_;

protected:
    EventFunc listener_;
};
