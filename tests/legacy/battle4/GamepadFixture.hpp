#pragma once
// The battle screen's layouts built with the real battle creators on a stage in the running
// scene, a role of model 1 on a battle floor (tests/legacy/battle3), and a sender that
// records the command texts the gamepad hands to it. Touches go through the engine's touch
// dispatch at the controls' world positions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleGamepad.hpp"
#include "src/legacy/Battle/KzBattleGamepadWeapon.hpp"
#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"
#include "src/legacy/Battle/KzBattleLayout.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/Layout/UICreator.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/battle3/RoleFixture.hpp"
#include "tests/legacy/battle4/HudFixture.hpp"

// Files a sprite frame for every picture a layout record names, at its record's size (as the
// packaged art is made).
inline void file_record_frames(const nlohmann::json& r) {
    if (!r.is_object()) return;
    const int w = r.value("width", 64), h = r.value("height", 64);
    for (const char* key : {"texture", "selectedTexture"})
        if (r.contains(key) && r[key].is_string()) add_test_frame(r[key].get<std::string>(), w, h);
    if (r.contains("children"))
        for (const auto& child : r["children"]) file_record_frames(child);
}

// The commands as their call name and arguments ("move_start 1 -1").
struct RecordingSender : KzBattleSender {
    RecordingSender(KzBattleContext* context, const KzBattleCommandMng& commands)
        : KzBattleSender(context), commands_(commands) {}
    // "oid&code&arg..." -> "call_name arg...".
    void send_command(const std::string& text) override {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t amp; (amp = text.find('&', start)) != std::string::npos; start = amp + 1)
            parts.push_back(text.substr(start, amp - start));
        parts.push_back(text.substr(start));
        std::string line = parts.size() > 1 ? commands_.get_call_name(parts[1]).value_or("?") : "?";
        for (size_t i = 2; i < parts.size(); ++i) line += " " + parts[i];
        sent.push_back(line);
    }
    std::vector<std::string> sent;

private:
    const KzBattleCommandMng& commands_;
};

class BattleScreenFixture : public ::testing::Test {
protected:
    BattleScreenFixture() {
        engine::SpriteFrameCache::instance().reset();
        // The host record and the game clock; a stand-in boot module keeps the game layer out.
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        static const bool registered = [] {
            UICreator::register_builtin();
            KzBattleLayout::register_creators();
            UILayoutMng::add_data_layouts();
            return true;
        }();
        (void)registered;
        for (const char* f : {"battleui_skill_cd_timer", "battleui_hp_bar", "battleui_mp_bar",
                              "battleui_enemy_hp_bar", "icon_skill_1_1", "icon_skill_1_2", "icon_skill_1_3",
                              "icon_skill_1_4", "gamepad_active", "gamepad_indicate", "gamepad_normal"})
            frame(f);
        stage = UIStage::create();
        driver.scene()->addChild(stage->core_);
    }
    ~BattleScreenFixture() override {
        KzTimerMng::clear_all_timer();
        LegacyCompat::unload();
        engine::SpriteFrameCache::instance().reset();
    }

    static void frame(const std::string& name, int w = 64, int h = 64) { add_test_frame(name, w, h); }

    // The layout of the symbol, on the stage.
    std::shared_ptr<UILayer> build(const std::string& symbol) {
        auto built = UILayoutMng::create(symbol);
        auto layout = built ? std::dynamic_pointer_cast<UILayer>(built->control) : nullptr;
        if (layout) stage->add_child(layout);
        return layout;
    }

    // The world point of a point in the control's own coordinates.
    static engine::Vec2 world(const UIControl& control, double x, double y) {
        return control.convert_to_world_space({x, y}).value_or(engine::Vec2{});
    }
    // The world point of the middle of the control's touch box.
    static engine::Vec2 middle(const UIControl& control) {
        return world(control, (control.touch_offsetX_ + 0.5) * control.width_,
                     (control.touch_offsetY_ + 0.5) * control.height_);
    }
    void tap(const UIControl& control, int pointer = 0) {
        const auto p = middle(control);
        driver.tap(p.x, p.y, pointer);
    }

    // The battle floor's director is the one every test drives (a second driver would reset it).
    RoleBattle battle;
    engine::TestDriver& driver = battle.driver;
    std::shared_ptr<UIStage> stage;
};

class GamepadFixture : public BattleScreenFixture {
protected:
    GamepadFixture() {
        layout = build("gamepad");
        role = battle.add(1, 1, 1, 400, 200, {210, 220, 230, 310, 320, 330, 340});
        role->get_model()->sn_ = 1;  // the job: the skill table's model part
        role->set_sender(&sender);
    }
    ~GamepadFixture() override {
        if (gamepad) gamepad->destroy();
    }

    std::shared_ptr<KzBattleGamepadWheel> wheel() const {
        return layout->field_as<KzBattleGamepadWheel>("wheel");
    }
    std::shared_ptr<KzBattleGamepadWeapon> skill(int n) const {
        return layout->field_as<KzBattleGamepadWeapon>("skill" + std::to_string(n));
    }
    // A wheel point at `degree` and `radius` from the pad centre, in world coordinates.
    engine::Vec2 wheel_point(double degree, double radius = 60) const {
        auto w = wheel();
        const double r = degree * 3.14159265358979323846 / 180;
        return world(*w, w->base_x_ + radius * std::cos(r), w->base_y_ + radius * std::sin(r));
    }
    std::vector<std::string> take() {
        auto out = sender.sent;
        sender.sent.clear();
        return out;
    }

    RecordingSender sender{&battle, battle.commands};
    std::shared_ptr<UILayer> layout;
    std::shared_ptr<KzBattleRole> role;
    std::unique_ptr<KzBattleGamepad> gamepad;
};
