#pragma once
// The switches of the world: the control file "control.json" in the data folder, for the
// rare answers a client must handle (server not started, a hint, a relogin, a full or slow
// login queue, a dropped link). The world looks at the file before every request and every
// tenth of a second between them, so a test can flip a switch while the server runs (write
// the file beside and rename it over, so that it is never read half-written); a file that
// does not parse is logged and the switches in force stay. No file means no switch.
//
// {
//   "server_name": "本地测试服",        the name ST_GAMESERVER_INFO gives
//   "module_switches": [0, 1],          the two module switch bytes of ST_GAMESERVER_INFO
//   "queue": {"ahead": 3, "ms_per_place": 1000} or {"full": true},
//   "rules": [                          the first rule of a request with times left serves it
//     {"request": "PT_GET_PLAYERLIST", "answer": [{"type": "SPT_SERVER_NOTSTART"}], "times": 1},
//     {"request": "PT_LOGIN_ROLE", "then": [{"type": "SPT_HINT_TEXT", "fields": [["string", "你好"]]}]},
//     {"request": "PT_JOIN_GAME", "drop": true, "times": 1}
//   ],
//   "now": [{"type": "SPT_HINT_TEXT", "fields": [["string", "维护"]]}],
//   "drop_now": true,
//   "levels": [{"role": 1, "level": 31}],
//   "mails": [{"role": 1, "title": "奖励", "content": "...", "money": 500, "items": [[110101, 2]]}],
//   "duels": [{"challenger": 1, "challenged": 2}],
//   "lockstep_speed": 10
// }
//
// A rule's "answer" replaces the request's handling (nothing is stored; an empty list answers
// nothing), "then" follows the handler's own answers, "drop" closes the link after the
// answers; "times" (default: every time) counts the requests the rule serves. "now" is sent to
// every link and "drop_now" closes every link once, each time the file is taken; "levels" raises
// (or sets) a role's level once, as the world grants a level, each time the file is taken;
// "mails" puts a system mail (with its silver and items, both optional) into a role's mailbox
// once each time the file is taken, and tells the role when it plays; "duels" starts a field
// duel between two roles in play in one town once each time the file is taken, as an accepted
// challenge does (the stand-in for the duel request box); "lockstep_speed" (1 to 100, default
// 1) runs the step clock of the world's lockstep battles that many times faster than the wall
// clock, so a test fights a long battle in less time. A field is [kind, value] with kind
// uint, int, ushort, short, ubyte, byte or string.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"

namespace tools::world {

struct ControlRule {
    uint16_t request = 0;
    std::optional<std::vector<korin::Packet>> answer;
    std::vector<korin::Packet> then;
    bool drop = false;
    std::optional<int> timesLeft;  // nothing: every time
};

struct QueueSwitch {
    int ahead = 0;          // places ahead of a new login; 0: no queue
    int msPerPlace = 1000;  // how fast the queue moves
    bool full = false;      // every login is told the queue is full
};

struct LevelGrant {
    int64_t role = 0;
    int level = 0;
};

// A system mail the world sends: items are {item id, count}.
struct MailGrant {
    int64_t role = 0;
    std::string title;
    std::string content;
    int64_t money = 0;
    std::vector<std::pair<int64_t, int>> items;
};

// A duel the world starts: the challenger's side first.
struct DuelStart {
    int64_t challenger = 0;
    int64_t challenged = 0;
};

struct Switches {
    std::string serverName = "本地测试服";
    uint8_t moduleSwitches[2] = {0, 0};
    QueueSwitch queue;
    std::vector<ControlRule> rules;
    std::vector<korin::Packet> now;
    bool dropNow = false;
    std::vector<LevelGrant> levels;
    std::vector<MailGrant> mails;
    std::vector<DuelStart> duels;
    int lockstepSpeed = 1;
};

// Parses a control document; the error names the key that is wrong.
struct ParsedSwitches {
    std::optional<Switches> switches;
    std::string error;
};
ParsedSwitches parseSwitches(const std::string& text);

class Control {
public:
    using Log = std::function<void(const std::string&)>;
    Control(std::filesystem::path file, Log log);

    // Takes the file again when it changed (or appeared, or went) since the last look.
    // Answers true when new switches came into force.
    bool refresh();
    const Switches& switches() const { return switches_; }

    // The rule that serves this request, counting one of its times; nothing when none does.
    std::optional<ControlRule> take(uint16_t request);
    // The one-shot parts of the switches taken last: answered once, then empty.
    std::vector<korin::Packet> takeNow();
    bool takeDropNow();
    std::vector<LevelGrant> takeLevels();
    std::vector<MailGrant> takeMails();
    std::vector<DuelStart> takeDuels();

private:
    std::filesystem::path file_;
    Log log_;
    Switches switches_;
    bool seen_ = false;
    // The file taken last: a rename over it changes the inode, a write the time or size.
    uint64_t inode_ = 0;
    int64_t stampNs_ = 0;
    int64_t size_ = 0;
};

}  // namespace tools::world
