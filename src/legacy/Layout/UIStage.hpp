#pragma once
// The root of a layout tree: covers the visible screen, takes every touch that reaches its
// engine layer and routes each pointer to the control it hit when it went down.
#include <map>

#include "src/legacy/Layout/UILayer.hpp"

class UIStage : public UILayer {
public:
    // Registers the touch callback (priority 800, single touch, swallowing) and enables
    // touch. The stage is its own stage.
    static std::shared_ptr<UIStage> create();
    UIStage();

    const UIBounds& get_solution_bounds() const { return bounds_; }
    // The engine touch callback; answers true for every "began".
    bool on_touch(const std::string& phase, double x, double y, int pointer);
    // Touch routing in world coordinates: the focus is fixed at "began"; moves and the
    // release go to that control wherever the finger is.
    void touch_began(double x, double y, int pointer) override;
    void touch_moved(double x, double y, int pointer) override;
    void touch_ended(double x, double y, int pointer) override;
    void touch_cancelled(double x, double y, int pointer) override;
    // The control the pointer pressed, nullptr when none.
    std::shared_ptr<UIControl> get_touch_focus(int pointer) const;
    // Ends every tracked press with touch_ended(0, 0, pointer).
    void untouch();

    UIBounds bounds_;
    std::map<int, std::shared_ptr<UIControl>> touch_focuses_;

private:
    // The control's node-space point of a world point.
    static engine::Vec2 local_point(const UIControl& control, double x, double y);
};
