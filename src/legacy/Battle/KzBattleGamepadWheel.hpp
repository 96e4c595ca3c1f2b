#pragma once
// The eight-direction wheel of the battle gamepad (the control `wheel` of the layout
// "gamepad"). A touch on its area shows the active pad and the indicator and reports the
// direction of the finger from the pad centre: "begin_change" (direction, degree) when the
// touch starts, "changing" (direction, degree) when the finger crosses into another
// direction's sector, "end_change" when it lifts. The degree is -1 unless exact angles are
// on. Direction numbers run counter-clockwise from the right: 1 right, 2 up-right, 3 up ...
// 8 down-right; each covers 45 degrees centred on its angle, open at its lower edge.
#include <array>

#include "src/legacy/Layout/UILayer.hpp"

class UIImage;

class KzBattleGamepadWheel : public UILayer {
public:
    static constexpr const char* EVENT_BEGIN_CHANGE = "begin_change";
    static constexpr const char* EVENT_CHANGING = "changing";
    static constexpr const char* EVENT_END_CHANGE = "end_change";

    struct Direction {
        int dir = 1;
        double degree = 0;  // [0, 360)
        double radian = 0;
    };

    explicit KzBattleGamepadWheel(UIRecord data = nullptr);

    // Hides the pad and the indicator: only the idle picture shows at rest.
    void create_complete() override;
    // Takes the pad's position as the centre and places the eight indicator points; runs
    // after the layout has been laid out.
    void activate();
    void set_precise(bool flag) { precise_ = flag; }
    bool get_precise() const { return precise_; }
    // The direction of a point in the wheel's own coordinates. The pad centre itself is
    // angle 0, direction 1: there is no dead zone.
    Direction calculate(double x, double y) const;
    // The direction of an angle in degrees, [0, 360).
    static int direction_of(double degree);

    // A held wheel answers no hit: a second finger cannot take it.
    std::optional<UIHit> hit(double x, double y, double world_x, double world_y) override;
    void touch_began(double x, double y, int pointer) override;
    void touch_moved(double x, double y, int pointer) override;
    void touch_ended(double x, double y, int pointer) override;
    void touch_cancelled(double x, double y, int pointer) override;
    bool has_member(const std::string& name) const override;

    // Indexed by direction number (index 0 unused).
    std::array<engine::Vec2, 9> indicator_pos_{};
    bool touching_ = false;
    double base_x_ = 0;
    double base_y_ = 0;
    bool precise_ = false;
    int dir_ = -1;

private:
    std::shared_ptr<UIImage> part(const char* name) const;
    void show_idle(bool idle);
};
