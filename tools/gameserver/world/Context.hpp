#pragma once
// What a world handler works with: the session of its link, the store, the content, and the
// answers it queues. Nothing a handler does reaches a client before its transaction commits:
// the world runs every request as one step of the round's store transaction and applies the
// handler's effects (its answers, links to close, afterCommit work) only after the commit;
// the changed session is the link's at once (for its next request) and goes back when the
// commit fails. A handler that refuses, throws or read a malformed request has its step rolled
// back and its effects dropped, and the client gets the request's refusal instead.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Content.hpp"
#include "tools/gameserver/world/Request.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world {

class World;
struct Switches;

// The world's memory of one link.
struct Session {
    int link = 0;
    std::string account;    // named by the role-list request; every later request is for it
    bool admitted = false;  // through the login queue (or there was none)
    int queuePlace = 0;     // places ahead while the account waits in the queue, else 0
    std::chrono::steady_clock::time_point queueMoved{};
    int64_t role = 0;      // the role in play on this link, 0 before a role login
    bool joined = false;   // the role has joined the world (PT_JOIN_GAME answered)
    bool resumed = false;  // resumed by PT_CLIENT_RECONNECT, its join not yet answered
    // The stage battle the role is in (its teleport notice sent), 0 in a town. Players in a
    // stage are out of every town's view.
    int64_t stage = 0;
    // The town's view holds the role: it arrived (join, teleport confirmed) and has not left.
    bool inView = false;
    // The other roles this link was shown in its town (entered, not left since): the nearest
    // ones in view, up to a bound.
    std::set<int64_t> shown;
    // The companion invited into the stage battle (1 to 3), 0 without one.
    int assist = 0;
    // The treasure-hunt panel is open on the link (entered and not left): it hears the others'
    // finds.
    bool treasureView = false;
    // The other player's role the stage battle is fought against (an arena challenge, the
    // robbed caravan's owner), 0 without one.
    int64_t opponent = 0;
    // The arena reward time the role was last told it can claim (Unix seconds), 0 before.
    int64_t arenaRewardTold = 0;
    // The role watches the escort road (its caravans' starts and changes reach it).
    bool roadView = false;

    // A fresh session of a link.
    static Session of(int link) {
        Session s;
        s.link = link;
        return s;
    }
};

// Thrown by Context::refuse; the text is what the client is told.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Context {
public:
    Context(World& world, const Session& session) : world(world), session(session) {}

    World& world;
    // The link's session as the handler leaves it; it replaces the world's copy when the
    // handler is through.
    Session session;

    Store& store();
    const Content& content();
    const Switches& switches();

    // Queues an answer to this link.
    void send(korin::Packet packet) { out_.push_back({session.link, std::move(packet)}); }
    // Queues a packet to another link (another player in view, say).
    void sendTo(int link, korin::Packet packet) { out_.push_back({link, std::move(packet)}); }
    // Closes a link once the answers are out (this link or, for a role taken over, another).
    void drop(int link) { drops_.push_back(link); }
    // Runs once the transaction committed, after the answers are queued (a change to another
    // link's session, say).
    void afterCommit(std::function<void()> effect) { effects_.push_back(std::move(effect)); }

    // Ends the request as refused: the transaction is undone and the client is told `why`.
    [[noreturn]] void refuse(const std::string& why) { throw Refused(why); }

    // Wall-clock seconds (Unix time).
    static int64_t now();

private:
    friend class World;
    struct Out {
        int link;
        korin::Packet packet;
    };
    std::vector<Out> out_;
    std::vector<int> drops_;
    std::vector<std::function<void()>> effects_;
};

// A handler reads its request and acts on it through the context.
using Handle = void (*)(Context& cx, Request& rq);
// A request's refusal, sent in place of every answer of a refused or malformed request.
using Refuse = void (*)(Context& cx, const std::string& why);

// The answer most requests are refused with: the wait overlay goes and the client shows the
// text as an alert (ST_REMOVE_WAIT, SPT_HINT_TEXT).
void refuseWithHint(Context& cx, const std::string& why);

struct HandlerRow {
    uint16_t request = 0;
    Handle handle = nullptr;
    Refuse refuse = refuseWithHint;
};

// One subsystem's handlers: its table from request type to handler, and what it does between
// requests and when a link closes (both optional).
struct HandlerSet {
    const char* name = "";
    std::vector<HandlerRow> table;
    std::function<void(World&)> tick;
    std::function<void(World&, const Session&)> leave;
};

}  // namespace tools::world
