#pragma once
// Robbing an escort caravan: the player's fighter against copies of the caravan owner's
// fighters, which this client drives with the AI; one room, one wave, no monsters. Every
// fighter enters with three times its hit points; the two sides start back to back (the own
// fighter facing left, the others facing right, mirrored across the floor). Every outcome, a
// defeat and the back button included, is reported with the signed PT_STAGE_PASS naming the
// robbed player and 1 for a win or 0; the escort controller shows the server's answer.
#include <memory>

#include "src/legacy/BattleField/KzBattleField.hpp"

namespace korin {
class Packet;
}
class KzAttackerModel;

class KzBattleFieldForQujing : public KzBattleField {
public:
    static constexpr double HP_FACTOR = 3;

    KzBattleFieldForQujing(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);
    ~KzBattleFieldForQujing() override;
    void destroy() override;

    // Three times the hit points; the owner faces left, every other fighter right with its
    // start mirrored (floor width − start x).
    void on_parse(KzAttackerModel& model);
    // A role that is not the owner's gets its name label and the enemy panel; every role is local.
    void on_create_player(const std::shared_ptr<KzBattleRole>& role);
    // The AI for every fighter of another player.
    void start_ai();

    void add_next_room() override;
    void enter_settlement() override;
    void send_result() override;
    void back_button_handler(KzEventDispatcher* target, const KzArgs& values) override;

    // PT_STAGE_PASS in the robbery form: the head, the robbed player's id, the flag (1 win,
    // else 0) and the digest over both.
    korin::Packet pass_packet() const;
    // The player being robbed (the escort controller's target).
    int64_t target_pid() const;

private:
    KzHandler on_parse_, on_create_player_;
    bool destroyed_qujing_ = false;
};
