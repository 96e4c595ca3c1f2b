#pragma once
// The companion picker's controller, a per-login member of the session: the stage to enter
// and the picker window. Inviting a candidate hands the next battle a bundle with the assist
// rule alone and asks the server to enter the stage with the candidate's number; the server
// fields that companion, and takes the invitation's price in vouchers only for a passed stage.
#include <memory>
#include <optional>

namespace korin {
class Packet;
}

class KzBattleAssistController {
public:
    static constexpr const char* MEMBER = "KzBattleAssistController";
    static constexpr int CANDIDATES = 3;

    void set_stage_id(int stage_id) { cur_stage_id_ = stage_id; }
    int get_stage_id() const { return cur_stage_id_; }

    // Closes any tip window and opens the picker on the current scene's view layer.
    void show_view();
    // Candidate 1 to 3: the next battle's bundle holds one assist rule, then PT_ENTER_STAGE.
    void invite_brother(int candidate);
    // ST_BATTLE_ASSIST carries nothing the client uses.
    void on_invite(korin::Packet&) {}

    // The price of an invitation in vouchers: (invitations counted so far + 1) x 2.
    static int price();

    void destroy() {}
    void release() {}

private:
    int cur_stage_id_ = 0;
};

std::shared_ptr<KzBattleAssistController> kz_battle_assist_controller();
