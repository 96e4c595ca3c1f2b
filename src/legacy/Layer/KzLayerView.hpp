#pragma once
// The base of every feature window: a full-screen layer that dims what lies below it,
// opens on the view layer (or the top layer) of the scene that was current when it was made, hides the town
// map's other players and holds off the tutorial while open, routes its touches to the
// functions the window hands over and tells its owner when it closes.
//
// A window is shown once and closed once. Subclasses build themselves in their own
// constructor (by convention in config_view), usually on configUI or configUI_frame; one
// that holds timers or listeners overrides close and calls KzLayerView::close.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzSprite;

class KzLayerView : public KzLayer {
public:
    using TouchFunc = std::function<void(double x, double y)>;
    using BeganFunc = std::function<bool(double x, double y)>;

    KzLayerView();

    // The began function's answer; false without one (the touch passes on).
    virtual bool on_touch_begin(double x, double y);
    virtual void on_touch_move(double x, double y);
    virtual void on_touch_end(double x, double y);

    virtual void show();
    // Leaves the parent (if any), then the close callback, the map's players and the
    // tutorial's UI lock, in that order.
    virtual void close();

    // The standard frame: the background picture and the close button.
    void configUI(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);
    void configUI_frame(std::optional<double> width = std::nullopt,
                        std::optional<double> height = std::nullopt);
    // The frame of the framed windows: the background picture of the window's size on the
    // screen's centre, and the close button in its top right corner under the node name.
    void add_window_frame(const std::string& close_name);

    void register_touch_func(BeganFunc began, TouchFunc moved = {}, TouchFunc ended = {});
    void set_close_callback(std::function<void()> callback) { close_callback_ = std::move(callback); }

    // Screen points around the visible screen's centre, by the window's size.
    LegacyPoint get_center() const override;
    LegacyPoint get_top() const override;
    LegacyPoint get_bottom() const override;
    LegacyPoint get_left() const override;
    LegacyPoint get_left_top() const override;
    LegacyPoint get_left_bottom() const override;
    LegacyPoint get_right() const override;
    LegacyPoint get_right_top() const override;
    LegacyPoint get_right_bottom() const override;

    // A stretched button background on the layer: frames are up to four names (centre,
    // side, top and bottom strip, corner; an empty name is absent), kind 1 the right side
    // only, -1 the left side only, 0 both.
    static void config_button_bg(KzNode& layer, const std::vector<std::string>& frames, double width,
                                 double height, const LegacyPoint& center, int kind = 0);

    BeganFunc touch_begin_func_;
    TouchFunc touch_move_func_;
    TouchFunc touch_end_func_;
    std::function<void()> close_callback_;
    double width_ = 700;
    double height_ = 630;
    std::weak_ptr<KzNode> scene_;
    bool has_scene_ = false;
    int scene_id_ = 0;
    std::weak_ptr<KzNode> map_layer_;
    std::shared_ptr<KzSprite> ng_center;
    std::shared_ptr<KzButton> close_button_;
    // Set by a window that opens on the scene's top layer, above the tip windows (a tip it was
    // opened from stays open under it), rather than on the view layer.
    bool on_top_layer_ = false;

private:
    void frame(std::optional<double> width, std::optional<double> height, std::shared_ptr<KzButton> button,
               double dx, double dy);
};
