/*
 * Plays a new character's first minutes through the client's own input, choosing each step from
 * the live scene. The helpers look up the scene and battle field anew on each call and give null
 * when another scene is up, so waits can poll them across scene changes. Some conditions passed to
 * runUntil also tap, press keys and advance the client themselves. playOpeningBattle chains the
 * stages in game order and returns the first failure, skipping the rest.
 */
#include "tests/e2e/harness/OpeningRoad.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Layer/KzLayerBegin.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Login/KzCreateRoleLayer.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/TownRoad.hpp"

namespace e2e {

namespace {

std::shared_ptr<KzBattleScene> battleScene() {
    auto mng = kz_scene_mng();
    return mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
}

// Holds the keys for a few frames.
void hold(GameClient& client, const std::vector<engine::KeyCode>& keys, int frames) {
    // All keys go down together, so two of them act at once, as in a walk along both axes. The
    // last step runs the client once more after the release.
    for (auto k : keys) client.driver().keyPressed(k);
    client.step(frames);
    for (auto k : keys) client.driver().keyReleased(k);
    client.step();
}

}  // namespace

// Does nothing when the battle field, the pad or the button is absent, and the caller gets no sign
// of it.
void tapAttack(GameClient& client) {
    auto field = battleField();
    auto pad = field ? std::dynamic_pointer_cast<UILayer>(field->layout_field("gamepad")) : nullptr;
    auto attack = pad ? pad->field("normal_attack") : nullptr;
    if (!attack) return;
    // Left on the picture, beside the pad guide's glow and hand when they point at it.
    const engine::Vec2 centre = GameClient::drawnCenter(*attack->core_);
    client.tapAt(engine::Vec2(centre.x - 55, centre.y), *attack);
}

std::shared_ptr<KzBattleField> battleField() {
    auto scene = battleScene();
    return scene ? scene->battle_field_ : nullptr;
}

bool inOpeningBattle() {
    auto scene = battleScene();
    return scene && scene->get_scene_id() == FIRST_RES_ID;
}

std::shared_ptr<KzLayerBegin> openingSlideshow() {
    auto scene = battleScene();
    if (!scene) return nullptr;
    // A slideshow with ended_ set is passed over even while it is still a child of the scene, so
    // tapThroughSlideshow stops as soon as the flag is set.
    for (const auto& [raw, child] : scene->children())
        if (auto s = std::dynamic_pointer_cast<KzLayerBegin>(child); s && !s->ended_) return s;
    return nullptr;
}

::testing::AssertionResult tapThroughSlideshow(GameClient& client) {
    const auto size = client.driver().director().getVisibleSize();
    auto r = client.runUntil([] { return openingSlideshow() != nullptr; }, "the opening slideshow", 30);
    if (!r) return r;
    return client.runUntil(
        [&] {
            // Checked before each tap, so none is sent once the slideshow has ended.
            if (!openingSlideshow()) return true;
            client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
            client.runFor(0.5);
            return false;
        },
        "the slideshow tapped through", 60);
}

::testing::AssertionResult followPadGuide(GameClient& client) {
    auto r = client.runUntil(
        [] {
            auto guide = kz_new_guide();
            return guide && guide->pad_guide_;
        },
        "the gamepad guide", 30);
    if (!r) return r;
    auto field = battleField();
    auto pad = field ? std::dynamic_pointer_cast<UILayer>(field->layout_field("gamepad")) : nullptr;
    auto wheel = pad ? pad->field("wheel") : nullptr;
    if (!wheel || !wheel->core_) return ::testing::AssertionFailure() << "no wheel on the battle screen";
    // The guide's glow and hand lie on the pad's middle: the finger goes down on the pad's rim
    // beside them and drags to the right.
    const engine::Vec2 centre = GameClient::drawnCenter(*wheel->core_);
    // With the wheel's middle at x = 200, the finger goes down at 140 and is dragged to 250.
    client.tapAt(engine::Vec2(centre.x - 60, centre.y), *wheel,
                 std::vector<engine::Vec2>(6, engine::Vec2(centre.x + 50, centre.y)));
    client.step(5);
    tapAttack(client);
    return client.runUntil(
        [] {
            auto guide = kz_new_guide();
            return guide && !guide->pad_guide_;
        },
        "the guide's end");
}

// Decides one move from the current positions, so the caller has to keep calling it. A tap on a
// drama also counts as a move; false also covers a missing field or own fighter.
bool attackNearest(GameClient& client, int& round) {
    auto field = battleField();
    const auto& own = field ? field->owner_role_ : nullptr;
    if (!own) return false;
    // A drama's bars hold the screen: a tap moves it on.
    if (field->playing_drama_) {
        const auto size = client.driver().director().getVisibleSize();
        client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
        client.runFor(0.5);
        return true;
    }
    // Nearest goes by x distance alone, depth ignored; on a tie the role that comes first in
    // roles_ is kept.
    std::shared_ptr<KzBattleRole> target;
    for (const auto& role : field->roles_)
        if (role && role->get_team_id() != own->get_team_id() && !role->is_dead() &&
            (!target || std::abs(role->get_x() - own->get_x()) < std::abs(target->get_x() - own->get_x())))
            target = role;
    if (!target) return false;
    const double dx = target->get_x() - own->get_x(), dz = target->get_z() - own->get_z();
    // At dx = 0 the fighter counts as facing the target only when get_face() is not positive.
    const bool facing = (dx > 0) == (own->get_face() > 0);
    if (std::abs(dx) > 110 || std::abs(dz) > 18 || !facing) {
        std::vector<engine::KeyCode> keys;
        // These limits are tighter than the reach test above, so a walk needed on one axis also
        // closes in on the other: facing the target, dx = 80 and dz = 30 hold D and W, while dx =
        // 50 and dz = 30 hold W alone.
        if (std::abs(dx) > 60 || !facing) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        if (std::abs(dz) > 12) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
        if (keys.empty()) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        hold(client, keys, 6);
        return true;
    }
    // The count goes up first: starting from 0, the first attack presses J and the second taps the
    // button. Walking and drama taps leave it unchanged.
    if (++round % 2 == 0) {
        tapAttack(client);
    } else {
        hold(client, {engine::KeyCode::J}, 1);
    }
    client.step(8);
    return true;
}

::testing::AssertionResult fightToTheEnd(GameClient& client, double seconds) {
    // Kept outside the condition, so the two kinds of attack go on alternating from one poll to
    // the next.
    int round = 0;
    return client.runUntil(
        [&] {
            // Looked up at every poll, since the scene may change meanwhile. Any state but RUNNING
            // ends the wait, whatever the outcome; playOpeningBattle then waits for the town to
            // see where it led.
            auto field = battleField();
            if (!field || field->game_state_ != KzBattleFieldState::RUNNING) return true;
            if (!field->owner_role_) {
                client.step(5);
                return false;
            }
            // With nothing to attack, the client still has to run for the battle to move on.
            if (!attackNearest(client, round)) client.step(10);
            return false;
        },
        "every monster of every wave dead", seconds);
}

// All conditions must hold in the same poll: the town scene is current, its aoi_lock_ is off, and
// the map layer exists with its player_owner_ set.
bool inAnyTown() {
    auto mng = kz_scene_mng();
    auto s = mng ? mng->get_current_scene() : nullptr;
    return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_ && KzLayerMap::current() &&
           KzLayerMap::current()->player_owner_;
}

::testing::AssertionResult createRole(GameClient& client, const std::string& webRoot,
                                      const std::string& account, const std::string& name) {
    auto r = logIn(client, webRoot, account);
    if (r)
        r = client.runUntil(
            [&] {
                // Waits for the layer as well as the button, because the code below uses
                // create_layer_ without testing it again.
                auto mng = kz_scene_mng();
                auto role = mng ? std::dynamic_pointer_cast<KzSceneRole>(mng->get_current_scene()) : nullptr;
                return role && role->create_layer_ && client.find("create_btn_") != nullptr;
            },
            "the creation screen");
    if (!r) return r;
    client.runFor(0.5);
    // The name field comes with a name drawn for the role; the player types another.
    auto role = std::dynamic_pointer_cast<KzSceneRole>(kz_scene_mng()->get_current_scene());
    role->create_layer_->name_input_->set_string("");
    r = client.typeInto("create_name_input_", name);
    if (r) r = client.tap("create_btn_");
    return r;
}

::testing::AssertionResult playOpeningBattle(GameClient& client) {
    auto r = client.runUntil([] { return inOpeningBattle(); }, "the opening battle", 30);
    if (r) r = tapThroughSlideshow(client);
    if (r) r = followPadGuide(client);
    if (r) r = fightToTheEnd(client);
    if (r) r = client.runUntil([] { return inAnyTown(); }, "the town after the opening battle", 60);
    return r;
}

}  // namespace e2e
