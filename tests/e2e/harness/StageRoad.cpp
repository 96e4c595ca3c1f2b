#include "tests/e2e/harness/StageRoad.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Copy/KzBattlePassView.hpp"
#include "src/legacy/Layout/UICheckBox.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "tests/e2e/harness/OpeningRoad.hpp"

namespace e2e {

namespace {

// The direction keys held towards the way out: a few frames while far, one when near.
void walkToExit(GameClient& client, KzBattleField& field) {
    const auto& own = field.owner_role_;
    const auto& exit = field.stage_exiter_;
    const double dx = exit->x_ - own->get_x(), dz = exit->z_ - own->get_z();
    std::vector<engine::KeyCode> keys;
    if (std::abs(dx) > 3) keys.push_back(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A);
    if (std::abs(dz) > 3) keys.push_back(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S);
    for (auto k : keys) client.driver().keyPressed(k);
    client.step(std::hypot(dx, dz) > 60 ? 4 : 1);
    for (auto k : keys) client.driver().keyReleased(k);
    client.step();
}

// Plays the stage until its victory screen waits for the player: the dramas tapped through;
// while the fight runs, `fight` takes its turn (true: it acted, the frame is over), else a
// cleared room is left by its way out with the keys.
::testing::AssertionResult playStage(GameClient& client, double seconds, const std::string& what,
                                     const std::function<bool()>& fight) {
    const auto size = client.driver().director().getVisibleSize();
    bool lost = false;
    auto won = client.runUntil(
        [&] {
            auto field = battleField();
            if (!field) return false;
            if (field->pass_view_ && field->pass_view_->status_ == KzBattlePassView::STATUS_COUNTING)
                return true;
            // A lost stage never reaches its victory screen: say so at once instead of waiting.
            if (field->game_state_ == KzBattleFieldState::LOSE) return lost = true;
            if (field->playing_drama_) {
                client.tapScreen(engine::Vec2(size.width / 2, size.height / 2));
                client.runFor(0.6);
                return false;
            }
            if (!field->is_running_state() || !field->owner_role_) {
                client.step(5);
                return false;
            }
            if (fight()) return false;
            if (field->stage_exiter_ && !field->pass_standing_)
                walkToExit(client, *field);
            else
                client.step(10);
            return false;
        },
        what, seconds);
    if (lost) return ::testing::AssertionFailure() << "the stage was lost before " << what;
    return won;
}

}  // namespace

::testing::AssertionResult winStage(GameClient& client, double seconds) {
    int round = 0;
    return playStage(client, seconds, "the stage's victory screen", [&] { return attackNearest(client, round); });
}

::testing::AssertionResult winStageByAutoFight(GameClient& client, double seconds) {
    bool automatic = false;
    return playStage(client, seconds, "the stage's victory screen by auto-fight", [&] {
        if (automatic) return false;
        // Already fighting by itself (the test switched it on): a tap would switch it off.
        auto field = battleField();
        auto box = field ? std::dynamic_pointer_cast<UICheckBox>(field->layout_field("auto_fight")) : nullptr;
        automatic = (box && box->is_selected()) || static_cast<bool>(client.tap("auto_fight"));
        return true;
    });
}

}  // namespace e2e
