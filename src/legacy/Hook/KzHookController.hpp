#pragma once
// The stage sweep: clears a passed stage again and again without a battle. The controller opens
// the sweep window, sends the sweep requests and hands the server's sweep messages to the
// window it made last, which stays their target for the rest of the login (also once closed or
// gone with its scene). A sweep still running at login is reopened from the server's report.
//
// A per-login member of the session.
#include <cstdint>
#include <memory>

namespace korin {
class Packet;
}
class KzHookView;

class KzHookController {
public:
    static constexpr const char* MEMBER = "KzHookController";

    // A new window for the stage, shown, its labels refreshed; PT_HOOK_OPEN.
    void open_view(int stage_id);
    void hook_start(int stage_id, int num);
    void hook_stop();
    void hook_speed_up();
    void do_hook();

    void on_hook_query(korin::Packet& packet);
    void on_hook_start(korin::Packet& packet);
    void on_hook_battle_info(korin::Packet& packet);
    void on_hook_stop(korin::Packet& packet);
    void on_hook_finish(korin::Packet& packet);
    void on_hook_open(korin::Packet& packet);

    std::shared_ptr<KzHookView> view_;

private:
    std::shared_ptr<KzHookView> make_view(int stage_id);
};

// KzSession.KzHookController; nullptr while the session has none.
std::shared_ptr<KzHookController> kz_hook_controller();
