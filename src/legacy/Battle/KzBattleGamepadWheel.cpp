/*
 * Turns one finger's position into one of eight directions and reports it through events.
 * activate() must run before the first touch, since it stores the pad centre that calculate()
 * measures from and the points where touch_began() puts the indicator. touching_ and pointer_ tie
 * a gesture to one finger from start to end, and dir_ remembers the last direction so that
 * touch_moved() can tell a change.
 */
#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"

#include <cmath>
#include <set>

#include "src/legacy/Layout/UIControlAlign.hpp"
#include "src/legacy/Layout/UIImage.hpp"

namespace {

constexpr double PI = 3.14159265358979323846;
// How far beyond the pad's edge the indicator may follow the finger, in points.
constexpr double INDICATOR_REACH = 20;

}  // namespace

KzBattleGamepadWheel::KzBattleGamepadWheel(UIRecord data) : UILayer(std::move(data)) {}

std::shared_ptr<UIImage> KzBattleGamepadWheel::part(const char* name) const {
    return field_as<UIImage>(name);
}

void KzBattleGamepadWheel::show_idle(bool idle) {
    if (auto p = part("indicator")) p->set_visible(!idle);
    if (auto p = part("pad")) p->set_visible(!idle);
    if (auto p = part("normal")) p->set_visible(idle);
}

void KzBattleGamepadWheel::create_complete() {
    show_idle(true);
}

void KzBattleGamepadWheel::activate() {
    auto indicator = part("indicator");
    auto pad = part("pad");
    if (indicator) {
        // Free to move: the container must not put it back on its alignment.
        indicator->horizontal_align_ = UIControlAlign::NONE;
        indicator->vertical_align_ = UIControlAlign::NONE;
    }
    double half_w = 0, half_h = 0;
    if (pad) {
        std::tie(base_x_, base_y_) = pad->get_position();
        half_w = pad->get_width() / 2;
        half_h = pad->get_height() / 2;
    }
    const double diagonal = std::sqrt(2.0) / 2;
    // Direction d sits at (d - 1) * 45 degrees on the ellipse through the pad's edge.
    const int sx[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
    const int sy[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    for (int d = 1; d <= 8; ++d) {
        // Diagonals are shortened to stay on the ellipse. With the centre at (200, 150) and both
        // half sizes 100, direction 1 is (300, 150) and direction 2 about (270.7, 220.7).
        const double f = (sx[d] != 0 && sy[d] != 0) ? diagonal : 1;
        indicator_pos_[static_cast<size_t>(d)] = {base_x_ + sx[d] * half_w * f, base_y_ + sy[d] * half_h * f};
    }
}

// Counts half sectors of 22.5 degrees, rounded up, and pairs them: n = 1 is direction 1, 2 and 3
// are direction 2, up to 16, which gives 9 and wraps to 1. So 22.5 gives n = 1 and direction 1, 23
// gives n = 2 and direction 2, and 340 gives n = 16 and direction 1. Zero degrees gives n = 0 and
// is lifted to 1.
int KzBattleGamepadWheel::direction_of(double degree) {
    int n = static_cast<int>(std::ceil(degree / 22.5));
    if (n == 0) n = 1;
    int dir = n % 2 == 0 ? n / 2 + 1 : (n + 1) / 2;
    return dir == 9 ? 1 : dir;
}

KzBattleGamepadWheel::Direction KzBattleGamepadWheel::calculate(double x, double y) const {
    const double radian = std::atan2(y - base_y_, x - base_x_);
    double degree = radian * 180 / PI;
    if (degree < 0) degree += 360;
    // A finger exactly on a sector edge must land on the edge, not one ulp past it.
    degree = std::round(degree * 1e9) / 1e9;
    // An angle a hair below zero, such as -1e-12, becomes 360 after the shift and the rounding;
    // folding it to 0 keeps the range half open.
    if (degree >= 360) degree = 0;
    return {direction_of(degree), degree, degree * PI / 180};
}

std::optional<UIHit> KzBattleGamepadWheel::hit(double x, double y, double world_x, double world_y) {
    if (touching_) return std::nullopt;
    // The wheel's own area only; its pictures are never touch targets.
    return UIControl::hit(x, y, world_x, world_y);
}

void KzBattleGamepadWheel::touch_began(double x, double y, int pointer) {
    if (touching_) return;
    touching_ = true;
    pointer_ = pointer;
    show_idle(false);
    const Direction d = calculate(x, y);
    dir_ = d.dir;
    auto keep = self();
    dispatch_event(EVENT_BEGIN_CHANGE, {d.dir, precise_ ? d.degree : -1.0});
    // The first touch snaps the indicator to its direction's point; later moves let it follow the
    // finger's exact angle.
    if (auto indicator = part("indicator")) {
        const engine::Vec2& p = indicator_pos_[static_cast<size_t>(d.dir)];
        indicator->set_position(p.x, p.y);
    }
}

void KzBattleGamepadWheel::touch_moved(double x, double y, int pointer) {
    if (!touching_ || pointer != pointer_) return;
    const Direction d = calculate(x, y);
    auto keep = self();
    // Exact mode reports each move, even inside one sector; otherwise an event goes out only when
    // the sector changes.
    if (precise_) {
        dir_ = d.dir;
        dispatch_event(EVENT_CHANGING, {d.dir, d.degree});
    } else if (d.dir != dir_) {
        dir_ = d.dir;
        dispatch_event(EVENT_CHANGING, {d.dir, -1.0});
    }
    if (auto indicator = part("indicator")) {
        auto pad = part("pad");
        const double reach = (pad ? pad->get_width() / 2 : 0) + INDICATOR_REACH;
        const double dx = x - base_x_, dy = y - base_y_;
        // Limits the distance but keeps the angle. With a pad 160 wide the reach is 100, so a
        // finger 90 right and 120 up, 150 away, puts the indicator 60 right and 80 up.
        const double distance = std::min(std::sqrt(dx * dx + dy * dy), reach);
        indicator->set_position(base_x_ + distance * std::cos(d.radian),
                                base_y_ + distance * std::sin(d.radian));
    }
}

void KzBattleGamepadWheel::touch_ended(double, double, int pointer) {
    if (!touching_ || pointer != pointer_) return;
    // The state is cleared before the event, so a listener already finds the wheel free and
    // without a direction.
    touching_ = false;
    dir_ = -1;
    show_idle(true);
    auto keep = self();
    dispatch_event(EVENT_END_CHANGE);
    if (auto indicator = part("indicator")) indicator->set_position(base_x_, base_y_);
}

void KzBattleGamepadWheel::touch_cancelled(double, double, int pointer) {
    // Only frees the wheel: the role keeps moving until the next wheel touch.
    if (pointer == pointer_) touching_ = false;
}

bool KzBattleGamepadWheel::has_member(const std::string& name) const {
    static const std::set<std::string> members = {"indicator_pos_", "touching_", "base_x_",     "base_y_",
                                                  "precise_",       "dir_",      "activate",    "set_precise",
                                                  "get_precise",    "calculate", "direction_of"};
    return members.count(name) || UILayer::has_member(name);
}
