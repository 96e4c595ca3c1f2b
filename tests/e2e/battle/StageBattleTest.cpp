// A stage battle as a player plays it, against the real local game server: a role logged in
// through the login screens walks into the dungeon entrance of town 101, whose dungeon chooser
// opens with the town's stages; a tap on stage 10101 and on its pop-up's "进入" asks the server
// for the battle, the server's battle data builds the field, the opening drama plays
// and is tapped through, the count-down runs, and the fighter walks and attacks with the keys
// and the gamepad's buttons until every monster of every wave is dead and the battle has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/engine/core/InputListener.hpp"
#include "src/legacy/Battle/KzBattleGamepad.hpp"
#include "src/legacy/Battle/KzBattleGamepadWeapon.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Copy/KzBattleCopyView.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TapCheck.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;
constexpr int STAGE = 10101;

std::shared_ptr<KzBattleField> field_shown() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

class StageBattle : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 24, 10);
        seed.level(own_, 1);   // the stage's own level: a monster takes a chain of hits
        seed.power(own_, 50);  // the stamina an entry takes
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    // The field on screen. A step that needs it once it is gone (a lost fight's way back to
    // town) fails the test with the screen, rather than reading freed memory.
    KzBattleField& field() {
        auto shown = field_shown();
        if (!shown) throw std::runtime_error("no battle field on screen; screen: " + client.describeScreen());
        return *shown;
    }

    // Whether a loop over the fight must stop: a fatal failure in one of its steps, or the
    // field gone.
    bool fight_broken() { return HasFatalFailure() || !field_shown(); }

    // The living monsters of the field, nearest to the own fighter first.
    std::vector<std::shared_ptr<KzBattleRole>> enemies() {
        std::vector<std::shared_ptr<KzBattleRole>> out;
        auto& f = field();
        const auto& own = f.owner_role_;
        for (const auto& role : f.roles_)
            if (role && own && role->get_team_id() != own->get_team_id() && !role->is_dead())
                out.push_back(role);
        std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
            return std::abs(a->get_x() - own->get_x()) < std::abs(b->get_x() - own->get_x());
        });
        return out;
    }

    // Whether the gamepad takes touches now: the field shields its controls while a step runs
    // that the player must not disturb (the start, a walk into the next room).
    bool pad_open() {
        auto ui = std::dynamic_pointer_cast<UILayer>(field().layout_field("ui"));
        return ui && ui->get_touch_children() && field().layout_ && field().layout_->get_touch_children();
    }

    // Walks the fighter towards the point for a few frames: every third time by a drag on the
    // gamepad's wheel (while it takes touches), else by holding the direction keys.
    void walk_towards(double x, double z) {
        const auto& own = field().owner_role_;
        const double dx = x - own->get_x(), dz = z - own->get_z();
        if (touches_only_ && !pad_open()) {
            client.step(6);
            return;
        }
        if ((touches_only_ || ++walks_ % 3 == 0) && pad_open()) {
            auto wheel = client.find("wheel");
            ASSERT_TRUE(wheel) << "the gamepad takes touches but shows no wheel; screen: " << client.describeScreen();
            const engine::Vec2 centre = e2e::GameClient::drawnCenter(*wheel);
            const double length = std::max(1.0, std::hypot(dx, dz));
            // Screen y grows upwards like the floor's depth (up walks away from the screen).
            const engine::Vec2 toward(centre.x + 60 * dx / length, centre.y + 60 * dz / length);
            std::vector<engine::Vec2> moves(8, toward);
            moves.front() = engine::Vec2((centre.x + toward.x) / 2, (centre.y + toward.y) / 2);
            client.tapAt(centre, *wheel, moves);
            return;
        }
        std::vector<engine::KeyCode> keys;
        if (std::abs(dx) > 60) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
        if (std::abs(dz) > 12) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
        if (keys.empty()) keys.push_back(dx > 0 ? engine::KeyCode::ArrowRight : engine::KeyCode::ArrowLeft);
        for (auto k : keys) client.driver().keyPressed(k);
        client.step(6);
        for (auto k : keys) client.driver().keyReleased(k);
        client.step();
    }

    // One round of the fight against the nearest monster: close in, face it, then attack by
    // the attack button's touch and the attack key, and now and then a skill key.
    void fight_round(int round) {
        auto targets = enemies();
        if (targets.empty()) {
            // A cleared room's way out.
            if (const auto& exit = field().stage_exiter_; exit && !field().pass_standing_)
                walk_towards(exit->x_, exit->z_);
            else
                client.step(10);
            return;
        }
        const auto& target = targets.front();
        const auto& own = field().owner_role_;
        const double dx = target->get_x() - own->get_x(), dz = target->get_z() - own->get_z();
        if (std::abs(dx) > 110 || std::abs(dz) > 18 || (dx > 0) != (own->get_face() > 0)) {
            walk_towards(target->get_x() - (dx > 0 ? 70 : -70), target->get_z());
            if ((dx > 0) != (own->get_face() > 0)) walk_towards(target->get_x(), own->get_z());
            return;
        }
        if (touches_only_) {
            if (pad_open()) ASSERT_TRUE(client.tap("normal_attack"));
            client.step(8);
            return;
        }
        if (round % 2 == 0 && pad_open()) {
            ASSERT_TRUE(client.tap("normal_attack"));
        } else {
            client.driver().keyPressed(engine::KeyCode::J);
            client.step();
            client.driver().keyReleased(engine::KeyCode::J);
        }
        if (round % 9 == 4) {
            client.driver().keyPressed(engine::KeyCode::U);
            client.step();
            client.driver().keyReleased(engine::KeyCode::U);
        }
        client.step(8);
    }

    // In town 101, the dungeon entrance walked into and the town's stage list come with the
    // stage open in it.
    ::testing::AssertionResult open_stage_list(int stage) {
        auto r = e2e::enterTown(client, servers.webRoot(), "wukong", TOWN);
        if (!r) return r;
        auto entrance = KzLayerMap::current()->get_instance_enter();
        if (!entrance || entrance->enter_id_ != STAGE)
            return ::testing::AssertionFailure() << "town 101 has no dungeon entrance to its run";
        // The town takes taps once its NPCs stand.
        r = client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "the town's NPCs");
        if (!r) return r;
        client.runFor(1);
        // The dungeon entrance asks the server for the town's stages.
        if (r = e2e::walkInto(client, *entrance); !r) return r;
        return client.runUntil(
            [&] {
                const auto& list = scenes()->stage_list_of(KzStageKind::NORMAL);
                return std::any_of(list.begin(), list.end(),
                                   [&](const auto& e) { return e.stage_id_ == stage; });
            },
            "the town's stage list", 20);
    }

    static std::shared_ptr<KzSceneController> scenes() {
        return KzSession::get<KzSceneController>(KzSceneController::MEMBER);
    }

    // The town's dungeon chooser, open with the stage's button in it.
    std::shared_ptr<KzBattleCopyView> chooser_with(int stage) {
        auto chooser = std::dynamic_pointer_cast<KzBattleCopyView>(scenes()->normal_copy_view_);
        if (!chooser || !chooser->get_parent()) return nullptr;
        return chooser->enter_stage_button_.count(stage) ? chooser : nullptr;
    }

    // From town 101 into the stage: the dungeon entrance opens the chooser, a tap on the stage
    // opens its pop-up and "进入" asks the server for the battle; answers once the server's
    // battle data has built the field with the own fighter.
    ::testing::AssertionResult enter_stage(int stage = STAGE) {
        if (auto r = open_stage_list(stage); !r) return r;
        std::shared_ptr<KzBattleCopyView> chooser;
        auto r = client.runUntil([&] { return (chooser = chooser_with(stage)) != nullptr; },
                                 "the dungeon chooser");
        if (!r) return r;
        client.runFor(0.3);
        if (r = client.tap("stage_" + std::to_string(stage)); !r) return r;
        r = client.runUntil([&] { return chooser->tips_ && chooser->tips_->get_parent(); },
                            "the stage's pop-up");
        if (!r) return r;
        client.runFor(0.3);
        if (r = client.tap("copy_tips_enter"); !r) return r;
        // The server's teleport notice opens the battle scene; its battle data builds the field.
        return client.runUntil([&] { return field_shown() && field().owner_role_ != nullptr; },
                               "the battle field with the own fighter", 30);
    }

    // Fights until the battle is no longer running; takes the screenshot `shot` once a chain of
    // hits is on screen with its damage numbers in flight. Answers whether it took it.
    bool fight_to_the_end(const std::string& shot, double seconds = 240) {
        bool taken = false;
        int round = 0;
        EXPECT_TRUE(client.runUntil(
            [&] {
                if (fight_broken() || field().game_state_ != KzBattleFieldState::RUNNING) return true;
                fight_round(round++);
                bool flying = false;
                for (const auto* pool : {&field().hurt_labels_, &field().hurt_critical_labels_})
                    for (const auto& label : *pool) flying = flying || label.flying;
                if (!taken && !shot.empty() && field().combo_count_ >= 3 && flying) {
                    taken = client.screenshot(shot);
                    EXPECT_TRUE(taken);
                }
                return false;
            },
            "every monster of every wave dead", seconds));
        EXPECT_TRUE(field_shown()) << "the battle field went during the fight; screen: "
                                   << client.describeScreen();
        return taken;
    }

    // Taps the middle of the screen until the drama playing has ended.
    ::testing::AssertionResult tap_through_drama() {
        const auto size = client.driver().director().getVisibleSize();
        return client.runUntil(
            [&] {
                if (!field().playing_drama_) return true;
                client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
                client.runFor(0.6);
                return false;
            },
            "the drama tapped through", 30);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0;
    int walks_ = 0;
    // The fight by touches on the gamepad alone: no key is pressed.
    bool touches_only_ = false;
};

TEST_F(StageBattle, TheFirstStageIsEnteredFromTownAndFoughtToItsEnd) {
    ASSERT_TRUE(enter_stage());
    EXPECT_EQ(field().scene_id_, STAGE);
    EXPECT_EQ(field().model_->max_room_, 1);
    EXPECT_EQ(field().model_->max_wave_, 2);
    EXPECT_EQ(field().owner_role_->get_model()->get_player_id(), own_);

    // The opening drama: the conversation panel speaks, a tap skips a step.
    ASSERT_TRUE(client.runUntil(
        [&] { return client.findCaption("五行山……五百年前，俺老孙就被压在这座山下。") != nullptr; },
        "the opening drama's first words", 30));
    client.runFor(0.6);
    ASSERT_TRUE(client.screenshot("battle-drama"));
    EXPECT_TRUE(field().playing_drama_);
    ASSERT_TRUE(tap_through_drama());

    // The count-down over the map, the panels and the gamepad.
    ASSERT_TRUE(client.runUntil([&] { return field().count_down_ != nullptr; }, "the count-down", 20));
    client.runFor(1.2);
    ASSERT_TRUE(client.find("normal_attack"));
    ASSERT_TRUE(client.screenshot("battle-start"));
    ASSERT_TRUE(client.runUntil([&] { return field().is_running_state(); }, "the fight's start", 20));

    // The fight: the gamepad's wheel and button and the keys until every wave's monsters are
    // dead.
    const bool fight_shot = fight_to_the_end("battle-fight");
    ASSERT_TRUE(field_shown());
    EXPECT_TRUE(fight_shot) << "no chain of hits";
    EXPECT_EQ(field().game_state_, KzBattleFieldState::WIN);
    EXPECT_EQ(field().model_->current_wave_, 2);
    EXPECT_TRUE(enemies().empty());

    // The end: the closing drama, then the battle waits for its result to be sent.
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (field().playing_drama_ && !tap_through_drama()) return true;
            return field().end_task_flow_ == nullptr;
        },
        "the battle's end", 60));
    EXPECT_EQ(field().end_task_flow_, nullptr);
    std::ifstream log(Log::path());
    const std::string battle_log((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(battle_log.find("start task: battle_end"), std::string::npos);
    EXPECT_NE(battle_log.find("start task: drama_at_end"), std::string::npos);
}

// The stage's first moment on the 1136-point window: the own fighter appears on the screen
// between the gamepad's wheel and its buttons, outside every control's touch area, and the
// controls let the floor show through.
TEST_F(StageBattle, TheFighterAppearsClearOfEveryControl) {
    ASSERT_TRUE(enter_stage());
    client.runFor(0.2);
    auto& f = field();
    ASSERT_TRUE(f.gamepad_ && f.gamepad_->layout_);
    ASSERT_TRUE(f.owner_role_ && f.owner_role_->core());
    const engine::Vec2 at = f.owner_role_->core()->convertToWorldSpace(engine::Vec2(0, 0));
    const auto size = client.driver().director().getVisibleSize();
    EXPECT_TRUE(at.x > 0 && at.x < size.width && at.y > 0 && at.y < size.height) << at.x << "," << at.y;
    for (const char* name :
         {"wheel", "skill1", "skill2", "skill3", "skill4", "normal_attack", "jump_attack"}) {
        auto c = f.gamepad_->layout_->field(name);
        ASSERT_TRUE(c && c->core_) << name;
        const double ox = c->touch_offsetX_ * c->width_, oy = c->touch_offsetY_ * c->height_;
        const engine::Vec2 low = c->core_->convertToWorldSpace(engine::Vec2(ox, oy));
        const engine::Vec2 high =
            c->core_->convertToWorldSpace(engine::Vec2(ox + c->width_, oy + c->height_));
        const bool under = at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y;
        EXPECT_FALSE(under) << "the fighter at " << at.x << "," << at.y << " under " << name << " [" << low.x
                            << ".." << high.x << "]x[" << low.y << ".." << high.y << "]";
    }
    ASSERT_TRUE(client.screenshot("stage-start"));
}

// The back button leaves a battle under way: the server sends the role back to the town tile
// it left, where the town's NPCs stand again.
TEST_F(StageBattle, TheBackButtonLeavesTheBattleForTheTown) {
    ASSERT_TRUE(enter_stage());
    ASSERT_TRUE(client.runUntil([&] { return field().playing_drama_; }, "the opening drama", 30));
    ASSERT_TRUE(tap_through_drama());
    ASSERT_TRUE(client.runUntil([&] { return field().is_running_state(); }, "the fight's start", 20));
    fight_round(0);
    ASSERT_TRUE(client.tap("back_button"));
    ASSERT_TRUE(client.runUntil([&] { return e2e::inTown(TOWN); }, "town 101 again", 30));
    ASSERT_TRUE(client.runUntil([&] { return !KzLayerMap::current()->npcs_.empty(); }, "the town's NPCs"));
    const auto& entrance = prop_scenes().get(TOWN).instance_entries.at(0);
    EXPECT_EQ(kztest::WorldSeed(servers.gameData()).position(own_),
              std::make_pair(static_cast<int>(entrance.x), static_cast<int>(entrance.y)))
        << "where the walk into the entrance ended";
}

// A stage of two rooms: once the first room's waves are dead its way out opens, the fighter
// walks onto it, the screen goes dark and the second room's waves follow.
TEST_F(StageBattle, TheWayOutOfTheFirstRoomLeadsIntoTheSecond) {
    constexpr int TWO_ROOMS = 10104;
    kztest::WorldSeed seed(servers.gameData());
    for (int stage : {10101, 10102, 10103}) seed.stage(own_, stage, 3);
    seed.level(own_, 10);  // strong enough for four waves
    ASSERT_TRUE(enter_stage(TWO_ROOMS));
    EXPECT_EQ(field().model_->max_room_, 2);
    ASSERT_TRUE(client.runUntil([&] { return field().is_running_state(); }, "the fight's start", 30));
    // The first room, then the walk onto its way out.
    bool walked_out = false;
    int round = 0;
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (fight_broken() || (field().model_->current_room_ == 2 && !field().stage_exiter_)) return true;
            walked_out = walked_out || field().pass_standing_;
            fight_round(round++);
            return false;
        },
        "the walk-out into the second room", 240));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(field_shown()) << "the battle field went before the second room; screen: "
                               << client.describeScreen();
    EXPECT_TRUE(walked_out) << "the room ended without the fighter on its way out";
    // The second room, to the end.
    fight_to_the_end("");
    ASSERT_TRUE(field_shown());
    EXPECT_EQ(field().game_state_, KzBattleFieldState::WIN);
    EXPECT_EQ(field().model_->current_room_, 2);
    EXPECT_EQ(field().model_->current_wave_, 2);
}

// A two-room stage fought with touches on the gamepad alone, each control tapped where it is
// drawn: a drag on the wheel walks the fighter, the jump button lifts it, the attack button and
// each skill button start their strikes; the cleared room shows its arrow and the wheel walks
// the fighter out into the second room.
TEST_F(StageBattle, ATwoRoomStageIsFoughtWithTheGamepadsTouchesAlone) {
    constexpr int TWO_ROOMS = 10104;
    kztest::WorldSeed seed(servers.gameData());
    for (int stage : {10101, 10102, 10103}) seed.stage(own_, stage, 3);
    seed.level(own_, 10);
    ASSERT_TRUE(enter_stage(TWO_ROOMS));
    touches_only_ = true;
    if (client.runUntil([&] { return field().playing_drama_; }, "an opening drama", 5))
        ASSERT_TRUE(tap_through_drama());
    ASSERT_TRUE(
        client.runUntil([&] { return field().is_running_state() && pad_open(); }, "the fight's start", 30));
    auto pad = std::dynamic_pointer_cast<UILayer>(field().layout_field("gamepad"));
    ASSERT_TRUE(pad);
    auto& own = *field().owner_role_;
    auto settle = [&] {
        return client.runUntil([&] { return own.get_state() == KzBattleRoleState::IDLE; }, "the fighter idle",
                               10);
    };
    ASSERT_TRUE(settle());

    // The wheel: a drag from the pad's middle to one side walks the fighter that way. A
    // monster in the way, a blow or the room's edge can hold the fighter, so the player drags
    // right, then left, and again.
    auto wheel = pad->field("wheel");
    const engine::Vec2 middle = e2e::GameClient::drawnCenter(*wheel->core_);
    bool walked = false;
    for (int attempt = 0; attempt < 4 && !walked; ++attempt) {
        const double side = attempt % 2 == 0 ? 1 : -1;
        const double x0 = own.get_x();
        ASSERT_TRUE(client.tapAt(middle, *wheel,
                                 std::vector<engine::Vec2>(40, engine::Vec2(middle.x + side * 60, middle.y))));
        walked = side * (own.get_x() - x0) > 1;
        ASSERT_TRUE(settle());
    }
    EXPECT_TRUE(walked) << "no drag on the wheel walked the fighter";

    // The buttons, each at the centre of its picture, and the state each puts the fighter in.
    struct Press {
        const char* button;
        int state;
    };
    for (const auto& p :
         {Press{"jump_attack", KzBattleRoleState::JUMP}, Press{"normal_attack", KzBattleRoleState::ATTACKING},
          Press{"skill1", KzBattleRoleState::MAGIC_ATTACKING},
          Press{"skill2", KzBattleRoleState::MAGIC_ATTACKING},
          Press{"skill3", KzBattleRoleState::MAGIC_ATTACKING},
          Press{"skill4", KzBattleRoleState::MAGIC_ATTACKING}}) {
        auto control = pad->field(p.button);
        ASSERT_TRUE(control && control->is_visible()) << p.button;
        int seen = own.get_state();
        bool reached = false;
        // A monster's blow can knock the fighter down or away before the press takes: the
        // player presses again once it stands.
        for (int attempt = 0; attempt < 3 && !reached; ++attempt) {
            ASSERT_TRUE(settle()) << p.button;
            // The attack button at the centre of its picture; the others where they show (a
            // guide's hand may point at one).
            const engine::Vec2 at = std::string(p.button) == "normal_attack"
                                        ? e2e::GameClient::drawnCenter(*control->core_)
                                        : e2e::visibleSpot(*control->core_);
            ASSERT_TRUE(client.tapAt(at, *control)) << p.button;
            reached = client.runUntil(
                [&] {
                    seen = own.get_state();
                    return seen == p.state || seen == KzBattleRoleState::UNDER_ATTACK ||
                           seen == KzBattleRoleState::LAY_DOWN || seen == KzBattleRoleState::HIT_FLY;
                },
                std::string("the state of ") + p.button, 2) &&
                seen == p.state;
        }
        EXPECT_TRUE(reached) << p.button << " left the fighter in state " << seen;
        if (p.state == KzBattleRoleState::MAGIC_ATTACKING)
            EXPECT_TRUE(std::static_pointer_cast<KzBattleGamepadWeapon>(control)->is_locked()) << p.button;
        if (std::string(p.button) == "skill2") ASSERT_TRUE(client.screenshot("gamepad-touch"));
    }

    // The first room to its way out, by touches only; then the arrow and the wheel's walk out.
    // The arrow points at a way out that lies off the screen (one on screen needs none), so it
    // is looked for while the way out is off the screen.
    bool arrow_seen = false, exit_off_screen = false;
    int round = 0;
    ASSERT_TRUE(client.runUntil(
        [&] {
            if (fight_broken() || (field().model_->current_room_ == 2 && !field().stage_exiter_)) return true;
            if (field().playing_drama_) {
                EXPECT_TRUE(tap_through_drama());
                return false;
            }
            if (field().stage_exiter_) {
                auto map = field().get_map();
                if (map && !map->in_battle_screen_x(field().stage_exiter_->get_point_positionX())) {
                    exit_off_screen = true;
                    arrow_seen = arrow_seen ||
                                 (map->arrows_sprite_ && map->arrows_sprite_->get_is_visible().value_or(false));
                }
            }
            fight_round(round++);
            return false;
        },
        "the walk-out into the second room", 240));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(field_shown()) << "the battle field went before the second room; screen: "
                               << client.describeScreen();
    if (exit_off_screen) EXPECT_TRUE(arrow_seen) << "the cleared room showed no arrow to its way out";
    EXPECT_EQ(field().model_->current_room_, 2);
}

// A stage the role has not reached is refused by the server: the town stays, with the
// refusal's text on it.
TEST_F(StageBattle, AStageNotYetReachedIsRefusedInTown) {
    kztest::WorldSeed(servers.gameData()).level(own_, 5);  // past 10102's level, not its way
    ASSERT_TRUE(open_stage_list(STAGE));
    // The chooser shows the stage closed and keeps its pop-up shut.
    std::shared_ptr<KzBattleCopyView> chooser;
    ASSERT_TRUE(
        client.runUntil([&] { return (chooser = chooser_with(STAGE + 1)) != nullptr; }, "the chooser"));
    client.runFor(0.3);
    ASSERT_TRUE(client.findCaption("通关上一个副本后开启！"));
    ASSERT_TRUE(client.tap("stage_" + std::to_string(STAGE + 1)));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("此副本还未开启！") != nullptr; },
                                "the chooser's refusal"));
    EXPECT_FALSE(chooser->tips_);
    ASSERT_TRUE(client.tap("copy_view_close"));
    ASSERT_TRUE(client.runUntil(
        [&] { return !client.findCaption("此副本还未开启！") && !client.find("copy_view_close"); },
        "the chooser closed", 20));
    // A request the chooser would not send: the server refuses it on its own.
    scenes()->send_enter_stage(STAGE + 1);
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("请先通关前置关卡") != nullptr; },
                                "the refusal of stage 10102", 20));
    ASSERT_TRUE(client.screenshot("battle-entry-refused"));
    EXPECT_TRUE(e2e::inTown(TOWN));
    EXPECT_FALSE(field_shown());
}

}  // namespace
