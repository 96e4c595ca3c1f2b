// Fighters start, and the own fighter fights, where no battle control covers them. On every
// screen width the client lays a battle out at, the gamepad is built with the real creators on
// a stage of that width, and the packaged stages' start positions are followed through the
// real battle camera (its area, offset and focus set as the battle field sets them) from the
// frame the fighters appear until the camera has caught up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "tests/legacy/battle4/GamepadFixture.hpp"

namespace {

// The widths a battle is laid out at (640 high): the narrowest layout (3:2), a 4:3 tablet's
// show-all width, the default 16:9 window and a 19.5:9 phone.
constexpr double kWidths[] = {960, 1060, 1136, 1386};

// Fields whose second side starts at the floor's width less the first side's x; either side
// may be the own fighter the camera follows.
const std::set<int64_t> kDuelKinds = {5, 6, 10, 11};

struct Rect {
    std::string name;
    double left, bottom, right, top;
    bool covers(double x, double y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.name << " [" << r.left << ".." << r.right << "]x[" << r.bottom << ".." << r.top << "]";
}

void grow(Rect& r, const engine::Node& node, double x0, double y0, double x1, double y1) {
    for (const auto& p :
         {engine::Vec2(x0, y0), engine::Vec2(x1, y0), engine::Vec2(x0, y1), engine::Vec2(x1, y1)}) {
        const engine::Vec2 w = node.convertToWorldSpace(p);
        r.left = std::min(r.left, w.x), r.right = std::max(r.right, w.x);
        r.bottom = std::min(r.bottom, w.y), r.top = std::max(r.top, w.y);
    }
}

// The pictures under the node, shown or hidden.
void grow_by_pictures(Rect& r, const engine::Node& node) {
    const auto& size = node.getContentSize();
    if (dynamic_cast<const engine::Sprite*>(&node) && size.width > 0 && size.height > 0)
        grow(r, node, 0, 0, size.width, size.height);
    for (const auto& child : node.getChildren()) grow_by_pictures(r, *child);
}

struct Fighter {
    double x, z;
    std::string what;
};

class BattleStartClearOfGamepad : public BattleScreenFixture {
protected:
    BattleStartClearOfGamepad()
        : frame_(view().getFrameSize()),
          design_(view().getDesignResolutionSize()),
          policy_(view().getResolutionPolicy()) {
        file_record_frames(*layouts().get("gamepad"));
        file_record_frames(*layouts().get("gamepad_skill_button"));
    }
    ~BattleStartClearOfGamepad() override {
        view().setFrameSize(frame_.width, frame_.height);
        view().setDesignResolutionSize(design_.width, design_.height, policy_);
        VisibleRect::refresh();
    }
    static engine::View& view() { return engine::Director::instance().getView(); }

    // Each control's touch area and pictures, in screen points, on a screen `width` wide.
    std::vector<Rect> controls(double width) {
        view().setFrameSize(width, 640);
        view().setDesignResolutionSize(width, 640, engine::ResolutionPolicy::NO_BORDER);
        VisibleRect::refresh();
        auto wide = UIStage::create();
        driver.scene()->addChild(wide->core_);
        auto built = UILayoutMng::create("gamepad");
        auto pad = built ? std::dynamic_pointer_cast<UILayer>(built->control) : nullptr;
        std::vector<Rect> out;
        if (!pad) return out;
        wide->add_child(pad);
        for (const char* name :
             {"wheel", "skill1", "skill2", "skill3", "skill4", "normal_attack", "jump_attack"}) {
            auto c = pad->field(name);
            if (!c) continue;
            Rect r{name, 1e9, 1e9, -1e9, -1e9};
            const double ox = c->touch_offsetX_ * c->width_, oy = c->touch_offsetY_ * c->height_;
            grow(r, *c->core_, ox, oy, ox + c->width_, oy + c->height_);
            grow_by_pictures(r, *c->core_);
            out.push_back(r);
        }
        wide->core_->removeFromParent();
        return out;
    }

    // The battle stages of the packaged data.
    static std::vector<int64_t> stages() {
        std::vector<int64_t> out;
        for (const auto& [id, row] : prop_scene_overview())
            if (id != 100 && prop_scenes().get(id).scene_type == 1) out.push_back(id);
        return out;
    }

    // The map's x on the battle's first camera frame and after each of `steps` steps of
    // `delta` seconds, on a screen `width` wide with the camera following a fighter at floor x
    // `focus`. The area picture is painted at its record's width. A step of 1/6 s closes the
    // whole distance to the focus at once.
    static std::vector<double> camera(const KzSceneRecord& s, double width, double focus, int steps = 120,
                                      double delta = 1.0 / 60) {
        auto screen = std::make_shared<UILayer>();
        screen->set_width(width);
        auto map = std::make_shared<KzBattleMap>();
        screen->add_child(std::static_pointer_cast<UIControl>(map));
        const double range = static_cast<double>(s.range.value_or(s.tile_width - 1));
        map->set_width((range + 1) * static_cast<double>(s.grid_width));
        map->offset_x_ = -(static_cast<double>(s.width) - map->get_width()) / 2;
        map->set_x(map->offset_x_);
        auto element = std::make_shared<KzBattleElement>(1);
        element->set_x(focus);
        map->set_focus(element);
        std::vector<double> frames{map->get_x()};
        for (int i = 0; i < steps; ++i) {
            map->update_map(delta);
            frames.push_back(map->get_x());
        }
        return frames;
    }

    // The players' side at the start of every room: the start position, and the friendly
    // fighters its waves bring.
    static std::vector<Fighter> own_side(const KzSceneRecord& s) {
        std::vector<Fighter> out;
        for (const auto& p : s.enter_pos)
            out.push_back({static_cast<double>(p.x * s.grid_width),
                           static_cast<double>((s.tile_height - p.y) * s.grid_height), "start"});
        for (const auto& room : s.monster_list)
            for (const auto& wave : room)
                if (const auto* group = propMonster().get(wave.group))
                    for (const auto& m : group->MonList)
                        if (m.friendly)
                            out.push_back({static_cast<double>(m.column * s.grid_width),
                                           static_cast<double>(m.row * s.grid_height), "friendly fighter"});
        return out;
    }

    // The view as the fixture found it.
    const engine::Size frame_, design_;
    const engine::ResolutionPolicy policy_;
};

// Record 10000's start {10, 12} is the opening battle's own and is checked with the rest.
TEST_F(BattleStartClearOfGamepad, EveryFighterStartsOnScreenOutsideEveryControl) {
    const std::vector<int64_t> ids = stages();
    ASSERT_GE(ids.size(), 226u);
    for (double width : kWidths) {
        const std::vector<Rect> rects = controls(width);
        ASSERT_EQ(rects.size(), 7u) << width;
        for (int64_t id : ids) {
            const KzSceneRecord& s = prop_scenes().get(id);
            std::vector<Fighter> fighters = own_side(s);
            ASSERT_FALSE(fighters.empty()) << id;
            if (kDuelKinds.count(s.instance_type)) {
                const Fighter first = fighters.front();
                fighters.push_back(
                    {static_cast<double>(s.tile_width * s.grid_width) - first.x, first.z, "second side"});
            }
            std::vector<double> followed = {fighters.front().x};
            if (kDuelKinds.count(s.instance_type)) followed.push_back(fighters.back().x);
            for (double focus : followed) {
                const std::vector<double> frames = camera(s, width, focus);
                for (size_t f = 0; f < frames.size(); ++f)
                    for (const Fighter& fighter : fighters) {
                        const double x = frames[f] + fighter.x;
                        std::ostringstream where;
                        where << "stage " << id << ", screen " << width << ", camera on " << focus
                              << ", frame " << f << ": " << fighter.what << " at screen " << x << ","
                              << fighter.z;
                        ASSERT_TRUE(x >= 0 && x <= width) << where.str() << " is off the screen";
                        for (const Rect& r : rects)
                            ASSERT_FALSE(r.covers(x, fighter.z)) << where.str() << " under " << r;
                    }
            }
        }
    }
}

// Where the camera follows the own fighter (a battle area wider than the screen), it stops at
// the area's ends and the fighter then walks towards the screen's edge: every open tile, with
// the camera caught up on a fighter standing anywhere on it, is outside every control. The
// opening battle's floor is its own and is left out.
TEST_F(BattleStartClearOfGamepad, TheOwnFighterStaysClearWhereverItWalksOnAFollowingCamera) {
    size_t followed = 0;
    for (double width : kWidths) {
        const std::vector<Rect> rects = controls(width);
        ASSERT_EQ(rects.size(), 7u) << width;
        for (int64_t id : stages()) {
            if (id == 10000) continue;
            const KzSceneRecord& s = prop_scenes().get(id);
            const double area = static_cast<double>((s.range.value_or(s.tile_width - 1) + 1) * s.grid_width);
            if (area <= width) continue;  // the camera stands still
            ++followed;
            const double w = static_cast<double>(s.grid_width), h = static_cast<double>(s.grid_height);
            for (size_t col = 0; col < static_cast<size_t>(s.tile_width); ++col)
                for (double x : {static_cast<double>(col) * w + 1, static_cast<double>(col + 1) * w}) {
                    const double on_screen = camera(s, width, x, 1, 1.0 / 6).back() + x;
                    for (size_t row = 0; row < s.tile.size(); ++row) {
                        if (s.tile[row][col] == 1) continue;
                        const double z =
                            static_cast<double>(s.tile_height - static_cast<int64_t>(row) - 1) * h;
                        for (const Rect& r : rects)
                            ASSERT_FALSE(r.covers(on_screen, z) || r.covers(on_screen, z + h - 1))
                                << "stage " << id << ", screen " << width << ": open tile {" << col + 1
                                << ", " << row + 1 << "} at floor x " << x << " shows at " << on_screen
                                << " under " << r;
                    }
                }
        }
    }
    EXPECT_GT(followed, 0u);
}

}  // namespace
