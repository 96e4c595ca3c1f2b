#pragma once
// A field duel between two players of one game server, entered by the server's teleport like
// any stage. Both clients run it in lockstep over the game-server connection: each sends its
// own fighter's commands to the server, and the drive messages bring everybody's commands
// back with their ticks. One room, one wave, no monsters; each fighter enters with twice its
// hit points, the first one on the left facing right, the second mirrored on the right facing
// left. The winner's client reports the win with the opponent's name and leaves the stage; the
// loser's only leaves.
#include <map>
#include <memory>

#include "src/legacy/BattleField/KzBattleField.hpp"

class KzAttackerModel;

class KzBattleFieldForPK : public KzBattleField {
public:
    static constexpr double FRAME_INTERVAL = 0.02;

    KzBattleFieldForPK(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);
    ~KzBattleFieldForPK() override;
    void init() override;
    void destroy() override;

    // A fighter model as the battle data gives it (in the data's order).
    void on_parse(KzAttackerModel& model);
    void on_create_player(const std::shared_ptr<KzBattleRole>& role);

    void add_next_room() override;
    void enter_settlement() override;
    // The PK form of PT_STAGE_PASS (scene id, stage digest, the opponent's name) when there is
    // an opponent, then the stage is left.
    void send_result() override;
    korin::Packet pass_packet(const KzAttackerModel& opponent) const;

    // 0 until the first fighter model was parsed, then 1.
    int pvp_count_ = 0;
    // The fighter model of each player's role, by player id.
    std::map<int64_t, KzAttackerModel*> model_array_;

private:
    KzHandler on_parse_, on_create_player_, on_drive_;
    bool destroyed_pk_ = false;
};
