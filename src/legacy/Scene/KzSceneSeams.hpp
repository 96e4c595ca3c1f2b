#pragma once
// What the scene controller asks of session members built elsewhere (the login controller and
// the dungeon choosers). Each owner fills
// its slots when its module is built; an empty slot does nothing and answers false / nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KzStageChooser;

// The server id is the server list's text ("03", "s1"), kept as it stands in every key,
// hook and report.
struct KzLoginRecord {
    std::string account_;
    std::string server_id_;
    std::string server_name_;
};

struct KzSceneSeams {
    static KzSceneSeams& instance();
    void reset() { *this = KzSceneSeams{}; }

    // ---- KzLoginController ----
    std::function<void(bool)> set_reconnect_flag;
    std::function<bool()> get_onstagereconnect;
    std::function<void(bool)> set_onstagereconnect;
    std::function<void()> recon_dispatcher;
    // Sends PT_PING; empty: the controller sends it on g_socket itself.
    std::function<void()> send_ping_packet;
    std::function<std::optional<KzLoginRecord>()> login_record;
    // Appends an action to the queued reconnect actions without running it (they run at the
    // next join end; a scene change drops them).
    std::function<void(std::function<void()>)> add_recon_action;

    // ---- the dungeon choosers ----
    // KzBattleCopyView titled with the scene's name; KzEliteCopyView of a view type.
    std::function<std::shared_ptr<KzStageChooser>(int scene_id)> make_battle_copy_view;
    std::function<std::shared_ptr<KzStageChooser>(int view_type)> make_elite_copy_view;

    template <class F, class... A>
    static void call(const F& slot, A&&... args) {
        if (slot) slot(std::forward<A>(args)...);
    }
    static bool ask(const std::function<bool()>& slot) { return slot && slot(); }
    static int number(const std::function<int()>& slot) { return slot ? slot() : 0; }
};
