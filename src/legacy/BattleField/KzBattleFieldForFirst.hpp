#pragma once
// The opening battle of a new character (stage 10000), played wholly on this client: the
// player and the monsters come from the local tables (the first-battle, monster and stage
// rows), nothing is asked of the server and no result is sent. The opening slideshow plays
// before the fighters come; the first wave waits on the hand guide of the gamepad until the
// player has moved the wheel and pressed the normal attack; a win goes on into the town the
// scene controller remembered.
#include <memory>

#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

class KzBattleFieldForFirst : public KzBattleFieldForPass {
public:
    // The one player entry, its fighter's partner id and the fighter's object id.
    static constexpr uint32_t MY_PLAYER_ID = 999999;
    static constexpr int64_t MY_MAIN_PARTNER_ID = 888888;
    static constexpr int64_t MY_MAIN_PARTNER_OID = 777777;
    // The sheet of the slideshow's caption frames.
    static constexpr const char* LOGIN_SHEET = "res/images/login/login.plist";

    KzBattleFieldForFirst(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);

    // The standard screen without the auto-fight toggle and the back button.
    void create_layout() override;
    // A win: into the town, with no packet.
    void send_result() override;
    // A loss shows the defeat view and then also goes into the town: there is no stage on the
    // server to leave.
    void enter_settlement() override;

private:
    KzHandler load_asset_;
};

// The battle data from the local tables: the player from the bundle's job, the monsters of
// every room and wave of the scene record with object ids 1, 2, 3 ... in that order.
class KzBFTFirstRequestData : public KzBattleFieldTask {
public:
    void start() override;
    void parse_player();
    void parse_monster();
};

// The first wave's guide on the gamepad: touches on, then the tutorial's pad guide; the step
// completes when the guide ends. Later waves pass at once.
class KzBFTFirstCreateGuide : public KzBattleFieldTask {
public:
    void start() override;
    void complete() override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool completed_ = false;
};

// The opening slideshow over the battle scene; the step completes when it ends.
class KzBFTOpeningAnimation : public KzBattleFieldTask {
public:
    void start() override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
