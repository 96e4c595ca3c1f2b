#pragma once
// One per login: the bundle handed to the next battle scene, the server's refusal to enter a
// stage, the battle notices the client takes without effect, and the flag that a battle was lost until the
// town has shown its hint.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Scene/KzBattleBundle.hpp"

namespace korin {
class Packet;
}

// Texts of ST_ENTER_STAGE_ERROR by error code.
const std::map<uint32_t, std::string>& ENTER_STAGE_ERR();

class KzBattleController {
public:
    static constexpr const char* MEMBER = "KzBattleController";

    void destroy() { bundle_.reset(); }
    void release() { bundle_.reset(); }

    void on_enter_stage_error(korin::Packet& packet);
    // The cross-server duel's commands outside a duel, the world-boss entry and a role joining
    // a running battle: the client has no screen for them, so each packet is taken and left
    // as it is (one trace line).
    void on_world_pvp_cmd(korin::Packet& packet);
    void on_enter_worldboss(korin::Packet& packet);
    void on_battle_add_role(korin::Packet& packet);

    void set_fail_flag(std::optional<bool> flag) { fail_flag_ = flag; }
    std::optional<bool> get_fail_flag() const { return fail_flag_; }

    std::shared_ptr<KzBattleBundle> bundle_;
    std::optional<bool> fail_flag_;
};

// KzSession.KzBattleController; nullptr while the session has none.
std::shared_ptr<KzBattleController> kz_battle_controller();
