#pragma once
// The offline arena's battle (stage 10001): the player's fighter against copies of the
// challenged player's fighters, which the client drives with its own AI. No monsters, one
// room of one wave; every fighter stands three times its hit points, the two sides start
// mirrored facing each other, and every outcome (a defeat and the back button included) is
// reported with the arena form of PT_STAGE_PASS: the opponent's player id and the result flag.
#include <cstdint>
#include <memory>
#include <optional>

#include "src/legacy/BattleField/KzBattleField.hpp"

class KzAttackerModel;

class KzBattleFieldForAthletics : public KzBattleField {
public:
    KzBattleFieldForAthletics(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);
    ~KzBattleFieldForAthletics() override;
    void destroy() override;

    void on_parse(KzAttackerModel& model);
    void on_create_player(const std::shared_ptr<KzBattleRole>& role);
    void add_next_room() override;
    void enter_settlement() override;
    void send_result() override;
    void back_button_handler(KzEventDispatcher* target, const KzArgs& values) override;
    // The opponents' fighters get their AI.
    void start_ai();

    // PT_STAGE_PASS in the arena form: the head, the opponent, the flag (1 a win) and the
    // digest over both.
    korin::Packet pass_packet() const;

    // The player id of the last created role that is not the owner's.
    std::optional<uint32_t> athletics_enemy_id_;

private:
    KzHandler parse_, create_player_;
    bool destroyed_athletics_ = false;
};
