// Every touchable control of every packaged layout record takes its touches where it is drawn:
// each record is built with the real creators on the 1136 x 640 stage, every picture at its
// record's size (as the packaged art is made), and each control's touch box is compared in
// world points with the pictures drawn under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/engine/nodes/ColorLayer.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "tests/legacy/battle4/GamepadFixture.hpp"

namespace {

struct Box {
    double left = std::numeric_limits<double>::max(), bottom = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest(), top = std::numeric_limits<double>::lowest();
    bool empty() const { return right <= left || top <= bottom; }
    double area() const { return empty() ? 0 : (right - left) * (top - bottom); }
    void add(const engine::Vec2& p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    void add(const Box& b) {
        if (b.empty()) return;
        add(engine::Vec2(b.left, b.bottom));
        add(engine::Vec2(b.right, b.top));
    }
    Box meet(const Box& b) const {
        Box m;
        m.left = std::max(left, b.left), m.right = std::min(right, b.right);
        m.bottom = std::max(bottom, b.bottom), m.top = std::min(top, b.top);
        return m;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    if (b.empty()) return out << "nothing";
    return out << "[" << b.left << ".." << b.right << "]x[" << b.bottom << ".." << b.top << "]";
}

// The world box of a rectangle in the node's own coordinates.
Box world_box(const engine::Node& node, double x0, double y0, double x1, double y1) {
    Box b;
    for (const auto& p :
         {engine::Vec2(x0, y0), engine::Vec2(x1, y0), engine::Vec2(x0, y1), engine::Vec2(x1, y1)})
        b.add(node.convertToWorldSpace(p));
    return b;
}

bool draws(const engine::Node& node) {
    return dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::ProgressTimer*>(&node) ||
           dynamic_cast<const engine::ColorLayer*>(&node);
}

// The pictures drawn by the node and everything under it, shown or hidden.
Box drawn_box(const engine::Node& node) {
    Box b;
    const auto& size = node.getContentSize();
    if (draws(node) && size.width > 0 && size.height > 0)
        b.add(world_box(node, 0, 0, size.width, size.height));
    for (const auto& child : node.getChildren()) b.add(drawn_box(*child));
    return b;
}

Box touch_box(const UIControl& c) {
    const double ox = c.touch_offsetX_ * c.width_, oy = c.touch_offsetY_ * c.height_;
    return world_box(*c.core_, ox, oy, ox + c.width_, oy + c.height_);
}

struct Touchable {
    std::string path;
    Box touch, drawn;
};

void collect(const std::shared_ptr<UIControl>& c, const std::string& path, std::vector<Touchable>& out) {
    const std::string here = path + "/" + c->name_.value_or(c->class_name_);
    if (c->touch_enabled_) out.push_back({here, touch_box(*c), drawn_box(*c->core_)});
    if (auto layer = std::dynamic_pointer_cast<UILayer>(c))
        for (const auto& [core, child] : layer->children())
            if (child.control) collect(child.control, here, out);
}

class LayoutTouchBox : public BattleScreenFixture {};

TEST_F(LayoutTouchBox, EveryTouchableControlIsDrawnOnItsTouchBox) {
    const KzLayoutRecords& records = layouts();
    for (const std::string& symbol : records.symbols()) file_record_frames(*records.get(symbol));
    size_t checked = 0;
    for (const std::string& symbol : records.symbols()) {
        auto layout = build(symbol);
        ASSERT_TRUE(layout) << symbol;
        std::vector<Touchable> touchables;
        collect(layout, "", touchables);
        for (const auto& t : touchables) {
            ++checked;
            const double smaller = std::min(t.touch.area(), t.drawn.area());
            EXPECT_GT(smaller, 0) << symbol << t.path << ": touch box " << t.touch << ", pictures "
                                  << t.drawn;
            EXPECT_GE(t.touch.meet(t.drawn).area(), 0.9 * smaller)
                << symbol << t.path << ": touch box " << t.touch << ", pictures " << t.drawn;
        }
        layout->remove_from_parent();
    }
    EXPECT_GE(checked, 14u) << "every touchable control of the packaged records";
}

// The attack and jump buttons drawn as the gamepad's table places them (a 130-point picture
// centred in the 160-point area 26 points from the right edge and 36 from the bottom, an
// 82-point one in the 100-point area at 194 and 46), and a tap anywhere on a picture, through
// the engine's touch dispatch, pressing that button and no other.
class GamepadPictures : public GamepadFixture {};

TEST_F(GamepadPictures, TheAttackAndJumpPicturesSitOnTheirTouchAreasInsideTheScreen) {
    const KzLayoutRecords& records = layouts();
    file_record_frames(*records.get("gamepad"));
    file_record_frames(*records.get("gamepad_skill_button"));
    auto pad = build("gamepad");
    ASSERT_TRUE(pad);
    gamepad = std::make_unique<KzBattleGamepad>(pad);
    gamepad->set_owner(role);

    struct Button {
        const char* name;
        Box picture;
    } buttons[] = {{"normal_attack", {965, 51, 1095, 181}}, {"jump_attack", {851, 55, 933, 137}}};
    for (const auto& b : buttons) {
        auto control = pad->field(b.name);
        ASSERT_TRUE(control) << b.name;
        const Box drawn = drawn_box(*control->core_);
        EXPECT_NEAR(drawn.left, b.picture.left, 0.01) << b.name << " " << drawn;
        EXPECT_NEAR(drawn.bottom, b.picture.bottom, 0.01) << b.name << " " << drawn;
        EXPECT_NEAR(drawn.right, b.picture.right, 0.01) << b.name << " " << drawn;
        EXPECT_NEAR(drawn.top, b.picture.top, 0.01) << b.name << " " << drawn;
        EXPECT_TRUE(drawn.left >= 0 && drawn.right <= 1136 && drawn.bottom >= 0 && drawn.top <= 640)
            << b.name;
    }

    struct Tap {
        double x, y;
        const char* sends;
        const char* where;
    } taps[] = {{1030, 116, "normal_attack", "the attack picture's centre"},
                {1090, 176, "normal_attack", "the attack picture's upper right"},
                {970, 56, "normal_attack", "the attack picture's lower left"},
                {892, 96, "jump", "the jump picture's centre"},
                {928, 132, "jump", "the jump picture's upper right"},
                {856, 60, "jump", "the jump picture's lower left"}};
    for (const auto& t : taps) {
        driver.advance(1.0);  // past the attack's throttle
        take();
        driver.tap(t.x, t.y);
        const auto sent = take();
        ASSERT_EQ(sent.size(), 1u) << t.where;
        EXPECT_EQ(sent[0], t.sends) << t.where;
    }
}

}  // namespace
