#pragma once
// Takes the own character into the world: reads ST_ENTER_SCENE into the own model, switches to
// the town (a new character first plays the opening battle), asks to join once the town is
// built and finishes the entry on ST_JOIN_GAME_END. After an automatic reconnection the same
// message rejoins in place when it can. Keeps PT_PING going every 30 s from the entry on.
//
// A per-login member of the session.
#include <functional>
#include <memory>

#include "src/legacy/Scene/KzScene.hpp"

namespace korin {
class Packet;
}
class KzKeepAlive;
class KzPlayerModel;
struct KzSceneRecord;

class KzSceneController {
public:
    static constexpr const char* MEMBER = "KzSceneController";

    KzSceneController();
    ~KzSceneController();

    void on_enter_scene(korin::Packet& packet);
    void send_join_game();
    void on_join_game_end();
    void first_into_main_scene();
    void update_sdk_role_info(bool new_create);
    // Requests PT_GET_ALL_NPC: the town learns its NPCs again.
    void get_all_npc();

    void destroy();
    void release();

    // Reads the 51 fields of ST_ENTER_SCENE; nullptr for a short packet.
    static std::shared_ptr<KzPlayerModel> read_enter_scene(korin::Packet& packet);

    std::unique_ptr<KzKeepAlive> ping_timer_;
    std::function<void()> first_into_func_;
    std::shared_ptr<KzScene> current_scene_;
    const KzSceneRecord* prop_scene_ = nullptr;

private:
    void send_ping();
};
