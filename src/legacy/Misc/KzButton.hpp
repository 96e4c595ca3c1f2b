#pragma once
// The game layer's buttons.
// - KzButton: a picture with a centred text and its own touch layer. A press enlarges it
//   (1.25 x its base scale in 0.05 s) and clicks, also while disabled; a release over it
//   calls the callback when enabled; a release while disabled calls the unable-tips
//   callback wherever it ends.
// - KzCloseButton: a KzButton whose hit box is the picture enlarged 2.5 times about its
//   anchor.
// - KzSpriteButton: a sprite with a text and a callback but no touch handling; the list
//   that holds it decides when to highlight it and call do_callback.
// - KzSelectButton: a button with a "selected" overlay that only its owner switches.
//
// Pictures: frame type "png" takes a file path (marked for release at the next cache
// sweep); any other type a frame name of a loaded sheet; KzSpriteButton also takes an
// engine sprite ("core"). Every other part (text, overlays, touch layer) is a child of the
// picture.
//
// An owner may replace set_selected or set_unselected on a single instance with
// set_method("set_selected", fn) (an empty function restores the class behaviour); the
// touch handling and the lists always call them through the instance.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzListItem.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

class KzLabelTTF;
class KzLayer;

// What the selectable buttons share: the picture, the label, the base scale, the touch
// layer and the per-instance highlight slots.
class KzButtonBase : public KzNode {
public:
    // Through the instance: an override stored under the name runs in its place.
    void set_selected();
    void set_unselected();

    void set_scale(double value) override;
    // Shows or hides the picture (and with it every part) and switches the touch layer's
    // touch with it; children are not visited one by one.
    void set_visible(bool flag) override;
    void set_string(const std::optional<std::string>& text);
    std::optional<std::string> get_string() const;
    void set_strcolor(const LegacyColor& color);
    bool get_enable() const { return enable_; }

    std::function<void()> callback_func_;
    std::shared_ptr<KzLabelTTF> label_;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    std::shared_ptr<KzLayer> layer_;
    bool enable_ = true;

protected:
    // Makes core_ from the picture; false (no engine node) when it is missing.
    bool make_picture(const std::string& frame_type, const std::string& pic);
    void attach_label(std::shared_ptr<KzLabelTTF> label, std::optional<int> z_order);
    // The touch layer with the press-and-release handling; `click_sound` and `tips` are the
    // KzButton parts that KzSelectButton lacks.
    void attach_touch_layer(int priority, bool click_sound, bool tips);
    virtual void on_released_disabled() {}

private:
    bool on_touch(const std::string& phase, double x, double y);
};

class KzButton : public KzButtonBase {
public:
    KzButton(const std::string& frame_type, const std::string& pic1, std::function<void()> call_back = {},
             std::optional<int> priority = std::nullopt, std::optional<std::string> name = std::nullopt,
             std::optional<double> name_size = std::nullopt, std::optional<int> name_color = std::nullopt);

    // false: grey program; true: default program and the unable-tips callback dropped.
    void set_enable(bool flag);
    // false: opacity 50; true: the unable-tips callback dropped and opacity 255.
    void set_enable_normal(bool flag);
    void set_unable_tips(std::function<void()> callback) { unable_tips_callback_ = std::move(callback); }

    std::function<void()> unable_tips_callback_;

protected:
    void on_released_disabled() override;
};

class KzCloseButton : public KzButton {
public:
    using KzButton::KzButton;
    bool is_in_pos(double x, double y) override;
};

class KzSpriteButton : public KzSprite, public KzListItem {
public:
    // frame_type "png" (file) or "plist" (frame name); any other type: no picture.
    KzSpriteButton(const std::string& frame_type, const std::string& pic1,
                   std::function<void()> call_back = {}, std::optional<std::string> name = std::nullopt,
                   std::optional<double> name_size = std::nullopt,
                   std::optional<double> stroke_size = std::nullopt);
    // frame_type "core": the engine sprite becomes the button's picture.
    KzSpriteButton(const std::string& frame_type, std::shared_ptr<engine::Node> pic1,
                   std::function<void()> call_back = {}, std::optional<std::string> name = std::nullopt,
                   std::optional<double> name_size = std::nullopt,
                   std::optional<double> stroke_size = std::nullopt);

    // Calls the callback when there is one and the button is enabled; answers whether it ran.
    bool do_callback();
    void set_enable(bool flag);
    bool get_enable() const { return enable_value_; }
    // Through the instance (see the top of this file).
    void set_selected();
    void set_unselected();
    void set_string(const std::optional<std::string>& text);

    // As an item of a clipped list: enable state, highlight and action (no end-of-press).
    std::optional<bool> item_get_enable() override { return enable_value_; }
    bool item_set_selected(double, double) override {
        set_selected();
        return true;
    }
    bool item_set_unselected(double, double) override {
        set_unselected();
        return true;
    }
    bool item_do_callback() override {
        do_callback();
        return true;
    }

    std::function<void()> callback_func_;
    std::shared_ptr<KzLabelTTF> label_;
    double width_ = 0;
    double height_ = 0;
    bool enable_value_ = true;

private:
    void finish(std::optional<std::string> name, std::optional<double> name_size,
                std::optional<double> stroke_size);
};

class KzSelectButton : public KzButtonBase {
public:
    KzSelectButton(const std::string& frame_type, const std::string& pic1,
                   std::optional<std::string> pic2 = std::nullopt,
                   std::optional<std::string> pic3 = std::nullopt, std::function<void()> call_back = {},
                   std::optional<int> priority = std::nullopt, std::optional<std::string> name = std::nullopt,
                   std::optional<double> font_size = std::nullopt,
                   std::optional<LegacySize> name_size = std::nullopt);

    // Shows or hides the selected overlay; a click never calls it.
    void set_select_status(bool flag);
    void set_enable(bool flag);

    std::shared_ptr<KzSprite> pic2_;
    std::shared_ptr<KzSprite> pic3_;

private:
    std::shared_ptr<KzSprite> make_overlay(const std::string& frame_type, const std::string& pic);
};
