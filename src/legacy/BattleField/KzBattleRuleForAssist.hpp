#pragma once
// The rule that lets the player's hired companions fight beside the own character: each
// companion fighter (partner kind PARTNER_TYPE_BROTHER) gets an AI built from the shared
// companion partner row, stands still until the field resumes the AI (after the first wave's
// count-down), stops when the field pauses it, follows the owner to each new room's entry and
// drops out of all of this once it dies. Its hits count on this client.
#include <memory>
#include <vector>

#include "src/legacy/BattleField/KzBattleRule.hpp"

class KzBattleRuleForAssist : public KzBattleRule {
public:
    static constexpr const char* NAME = "KzBattleRuleForAssist";
    // The partner row whose AI every companion uses.
    static constexpr const char* AI_UNIT = "PI_10006_01_10";

    void destroy() override;

    void on_create_player(const std::shared_ptr<KzBattleRole>& role) override;
    void room_end() override;
    void pause_ai() override;
    void resume_ai() override;
    void on_dead(const KzBattleRole& role);

    // The companions still alive, in creation order.
    std::vector<std::shared_ptr<KzBattleRole>> assists_;

private:
    std::vector<std::unique_ptr<ListenerDelegate>> role_delegates_;
};
