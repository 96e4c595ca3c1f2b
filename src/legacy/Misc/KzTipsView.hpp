#pragma once
// The base of the floating detail windows (tips) that a screen opens over itself: a node of a
// given size with its own touch layer that claims the touches beginning inside it, the
// standard tip background and the dividers between sections. The tips layer shows it in one
// of its two slots and closes it on a touch outside; a button that finishes the tip's purpose
// closes it through remove_tips of KzLayerMng.
//
// Placement: set_tips_position puts the tip's top-right corner at the point; most tips use
// place_beside, whose top edge stands 37 points above the point.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;

class KzTipsView : public KzLayer {
public:
    KzTipsView(double width, double height, int priority = TOUCH_LAYER_VIEW);

    // True when the screen point lies inside the tip, borders excluded.
    virtual bool on_touch_begin(double x, double y);
    virtual void on_touch_end(double, double) {}
    // Bottom-left = (pos.x - width, pos.y - height).
    virtual void set_tips_position(const LegacyPoint& pos);
    // The standard background filling the tip.
    void config_tips();
    // A new divider (not yet added).
    std::shared_ptr<KzNode> get_line() const;

    // Points of the tip's own box from (0, 0) to (width, height).
    LegacyPoint get_center() const override { return {width_ / 2, height_ / 2}; }
    LegacyPoint get_top() const override { return {width_ / 2, height_}; }
    LegacyPoint get_left_top() const override { return {0, height_}; }
    LegacyPoint get_right_top() const override { return {width_, height_}; }
    bool is_in_pos(double x, double y) override;

    // A button of the tip (priority just above the tip's own layer) that closes the tip and
    // then runs its action.
    std::shared_ptr<KzButton> add_action_button(const std::string& text, std::function<void()> action,
                                                double label_size = 22);

    // Lines of text from the top edge down. Each takes the offset below the top edge at which
    // it starts (a negative number) and answers the offset below what it added.
    // One label at x.
    double add_text(const std::string& text, double offset, double size = 20,
                    const LegacyColor& color = {255, 255, 255}, double x = 20);
    // A label and, right after it, its value in a second colour.
    double add_pair(const std::string& label, const std::string& value, double offset, double size = 20,
                    const LegacyColor& value_color = {255, 255, 255}, double x = 20);
    // A text wrapped at `wrap` points.
    double add_wrapped(const std::string& text, double offset, double wrap, double size = 20,
                       const LegacyColor& color = {255, 255, 255}, double x = 20);
    // A divider across the tip.
    double add_divider(double offset);

    double width_;
    double height_;
    // The right edge of the last line added by add_text or add_pair.
    double last_right_ = 0;
    std::shared_ptr<KzLayer> layer_;
    std::shared_ptr<KzNode> batch_node_;

protected:
    // The top-right corner 37 points above the point (the rule of most tips).
    void place_beside(const LegacyPoint& pos);
};
