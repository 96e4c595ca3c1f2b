#pragma once
// The cross-server PvP battle (stage 10002), arranged by the PvP centre: one room, one wave,
// two fighters and no monsters, everything over the centre connection g_center_socket.
//
// The bundle (set by the PvP controller at the end of its start countdown) names the own
// centre id (`dpid`), the battle (`battle_id`), its type (`battle_type`) and the opponent's
// shown name (`name`). The battle data comes from the centre (CTW_PVP_BATTLE_DATA /
// WTC_PVP_BATTLE_DATA): fighter 1 faces right, fighter 2 faces left from the mirrored place.
// With battle type 1 the two clients run in lockstep through the centre: the ready handshake
// (CTW_PVP_READY / WTC_PVP_READY) puts a server driver on the timeline at the centre's tick
// and fills the random table from the centre's seed (the battle id when none follows the tick),
// every command of the own fighter goes out as CTW_PVP_CMD and takes effect only when a
// WTC_DRIVE brings it back. With any other type the client fights alone: a local driver, and
// the opponent is a local role under its AI. At the end the outcome goes to the centre
// (send_world_pvp_end); the back button leaves for the town without it.
#include <cstdint>
#include <memory>
#include <string>

#include "src/legacy/Battle/KzBattleServerSender.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"

class KzBattleFieldForPVP : public KzBattleField {
public:
    // The engine's frame interval of the battle.
    static constexpr double FRAME_INTERVAL = 0.02;

    KzBattleFieldForPVP(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);

    void init() override;
    void destroy() override;
    void enter_settlement() override;
    void send_result() override;
    void back_button_handler(KzEventDispatcher* target, const KzArgs& values) override;

    uint32_t dpid() const;
    uint32_t battle_id() const;
    int battle_type() const;
    bool is_online() const;
    std::string virtual_name() const;

    int pvp_flag_ = -1;
    uint32_t pvp_id_ = 0;
    std::shared_ptr<KzBattleRole> pvp_virtual_;

private:
    void on_create_player(const std::shared_ptr<KzBattleRole>& role);
    KzHandler create_player_;
    KzHandler drive_;
};

// Sends each command of the own fighter to the centre (CTW_PVP_CMD: battle id, command, 0,
// the client's millisecond clock).
class KzPVPSender : public KzBattleServerSender {
public:
    KzPVPSender(KzBattleContext* context, KzBattleFieldForPVP* field)
        : KzBattleServerSender(context), field_(field) {}
    void send_command(const std::string& text) override;

private:
    KzBattleFieldForPVP* field_;
};

// Asks the centre for the battle data and reads the two fighters.
class KzBFTPvpRequestData : public KzBattleFieldTask {
public:
    void start() override;
    void stop() override;

private:
    void on_battle_data(korin::Packet& packet);
    KzHandler listener_;
};

// The ready handshake over the centre (battle type 1), or the local start with the opponent
// under its AI.
class KzBFTPvpSendReady : public KzBattleFieldTask {
public:
    void start() override;
    void stop() override;

private:
    void on_ready(korin::Packet& packet);
    KzHandler listener_;
};
