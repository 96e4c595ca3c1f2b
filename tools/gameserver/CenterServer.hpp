#pragma once
// The local stand-in PvP centre: a PacketServer that answers CTW_PING with WTC_PING and plays
// cross-server PvP for the clients that connect to it.
//
// - CTW_REGISTER takes a fighter's values and skills and answers WTC_REGISTER with its centre
//   id (one per link, counted from 1 for the run). The game server vouches for the role (the
//   fighter check: in play there, from the peer address of its game link), and a role is on
//   one centre link at a time; a refused registration gets no answer.
// - CTW_PVP_MATCH_FIGHTER puts the fighter in the search queue; once two fighters search, both
//   get WTC_PVP_START with a new battle (id, type, the two fighter records). CTW_PVP_CANCEL
//   takes a fighter out of the queue; a fighter whose link closes before its battle started
//   has the battle cancelled for the other (WTC_PVP_CANCEL).
// - CTW_PVP_BATTLE_DATA answers the battle's two fighters (WTC_PVP_BATTLE_DATA, flag -1, each
//   fighter on a team of its own, facing the other).
// - An online battle (type 1) runs in lockstep in a LockstepRoom: once both fighters sent
//   CTW_PVP_READY, both get WTC_PVP_READY (step 0 and the battle's random seed), every
//   CTW_PVP_CMD comes back to both in the next WTC_DRIVE, one per 100 ms. A fighter whose link
//   closes during the battle leaves the room; the other plays on.
// - CTW_PVP_END (battle id, result 1 for a win, hit points left) closes the fighter's part of
//   the battle. The result is taken once both fighters reported and the reports agree (one
//   won, the other lost), or once the other fighter left: then each report goes to its game
//   server (the hook), which pays and announces the reward. Reports that disagree are logged
//   and nobody is paid.
//
// The records a start message shows come from the game servers (the record lookup), so a
// fighter's wins and losses are those its own server keeps.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/gameserver/LockstepRoom.hpp"
#include "tools/gameserver/PacketServer.hpp"

namespace tools {

class CenterServer : public PacketServer {
public:
    // A fighter as CTW_REGISTER gives it.
    struct Fighter {
        uint32_t dpid = 0;
        std::string serverName;
        uint32_t playerId = 0, partnerId = 0;
        std::string name;
        uint32_t modelId = 0;
        // MELEE_ATK, MELEE_DEF, MAGIC_ATK, MAGIC_DEF, SUNDER_ARMOR, AVOID_INJURY, CRITICAL_ATK,
        // CRITICAL_DEF, CRITICAL, LV.
        std::vector<uint32_t> values;
        uint32_t hp = 0, maxHp = 0, gs = 0, job = 0, jingjie = 0;
        std::vector<std::pair<uint32_t, uint32_t>> skills;
    };
    // A fighter's cross-server record on its own server.
    struct Record {
        uint32_t wins = 0, losses = 0, winStreak = 0, lossStreak = 0;
    };
    // What the centre tells a fighter's game server at the end of its battle.
    struct EndReport {
        uint32_t battleId = 0;
        std::string serverName;
        uint32_t playerId = 0;
        bool won = false;
        uint32_t hp = 0;
    };

    // The battle type of an online battle, fought in lockstep through the centre; any other
    // type has each client fight the opponent's data under its own AI.
    static constexpr int32_t ONLINE = 1;

    CenterServer();
    // Stops first: closing the links calls back into the centre, which must still be whole.
    ~CenterServer() override;

    // Called on the serving thread once per fighter that reported the end of its battle.
    void onBattleEnd(std::function<void(const EndReport&)> hook) { battleEnd_ = std::move(hook); }
    // The record of a fighter of a game server (none: a fresh record).
    void setRecordLookup(std::function<Record(const std::string& serverName, uint32_t playerId)> lookup) {
        recordLookup_ = std::move(lookup);
    }
    // The type of the battles matched from now on (ONLINE unless a test chooses another).
    void setBattleType(int32_t type) { battleType_ = type; }
    // Why the role may not fight from a link of that peer address ("": it may). Without a
    // check every registration is taken.
    using FighterCheck = std::function<std::string(uint32_t playerId, const std::string& peer)>;
    void setFighterCheck(FighterCheck check) { fighterCheck_ = std::move(check); }

private:
    // One fighter's part of a battle: who it is and how it says the battle ended.
    struct Side {
        std::string serverName;
        uint32_t playerId = 0;
        std::optional<int32_t> result;  // its CTW_PVP_END
        uint32_t hp = 0;
        bool left = false;  // its link closed before it reported
        bool done() const { return result || left; }
    };
    struct Battle {
        uint32_t id = 0;
        int32_t type = ONLINE;
        uint32_t seed = 0;
        std::vector<int> links;              // fighter 1's link first
        std::vector<Side> sides;             // in the order of links
        bool started = false;                // the battle data went out
        std::unique_ptr<LockstepRoom> room;  // online battles; its fighters are link ids
    };

    void onRegister(Link& link, korin::Packet& packet);
    void onMatch(Link& link);
    void onCancel(Link& link);
    void onBattleData(Link& link, korin::Packet& packet);
    void onReady(Link& link, korin::Packet& packet);
    void onCommand(Link& link, korin::Packet& packet);
    void onEnd(Link& link, korin::Packet& packet);
    void onClosed(int link);
    korin::Packet startPacket(const Battle& battle) const;
    korin::Packet battleDataPacket(const Battle& battle) const;
    Record recordOf(const Fighter& f) const;
    Battle* battleOf(uint32_t id, int link);
    // Once every side reported or left: hands the agreed reports to the hook and ends the battle.
    void settle(uint32_t id);

    std::map<int, Fighter> fighters_;  // by link
    std::deque<int> queue_;
    std::map<uint32_t, Battle> battles_;
    uint32_t nextDpid_ = 1;
    uint32_t nextBattle_ = 1;
    int32_t battleType_ = ONLINE;
    std::function<void(const EndReport&)> battleEnd_;
    std::function<Record(const std::string&, uint32_t)> recordLookup_;
    FighterCheck fighterCheck_;
};

}  // namespace tools
