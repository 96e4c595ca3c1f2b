#pragma once
// The game server's world mode: it plays the server side of the client's exchanges from the
// state in its data folder and the game's content. It takes over the packet table of a
// PacketServer: every request type of the handler sets (handlers/Handlers.hpp) goes through
// one dispatch that reads it with the checked Request and runs its handler as one step of the
// round's store transaction (group commit: the requests of one round of service commit
// together, once their links are served). Every answer of the round is held until that commit
// and sent only after it, so nothing a client was told is lost with a killed server; when the
// commit fails, the round's requests are answered as failed instead and their sessions are as
// they were. A request the tables do not know, or one that is malformed or refused, is logged
// and answered with its refusal. A request that wrote costs its link's round more than one
// that only read (Link::charge). The server never stops on a client's input.
//
// The data folder holds the database (world.sqlite) and the control file (control.json,
// Control.hpp). The world is served on the packet server's own thread, like every handler.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Settings.hpp"
#include "tools/gameserver/PacketServer.hpp"
#include "tools/gameserver/world/Content.hpp"
#include "tools/gameserver/world/Context.hpp"
#include "tools/gameserver/world/Control.hpp"
#include "tools/gameserver/world/Lockstep.hpp"
#include "tools/gameserver/world/Store.hpp"

namespace tools::world {

struct WorldOptions {
    std::filesystem::path dataDir;      // created when absent
    std::filesystem::path contentRoot;  // the client's data modules; empty: the built-in root
    std::string centerHost = "127.0.0.1";
    int centerPort = 0;  // the PvP centre this server names to its clients
    // The key the clients append to their battle results before the digest (the client's
    // setting of the same name).
    std::string protocolKey = korin::Settings::instance().get("protocol_key");
};

class World {
public:
    // Opens the store (applying the schema's migrations), loads the content and takes over
    // the server's table. StoreError or KzDataError when either cannot be had.
    World(PacketServer& server, WorldOptions options);
    // Stops the server first, so no hook runs into a world that is gone.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Store& store() { return *store_; }
    const Content& content() const { return *content_; }
    const Switches& switches() const { return control_.switches(); }
    Control& control() { return control_; }
    const WorldOptions& options() const { return options_; }

    // Sessions by link, for handlers that look at other players and for ticks.
    const std::map<int, Session>& sessions() const { return sessions_; }
    std::map<int, Session>& sessions() { return sessions_; }
    Session* session(int link);
    // The link on which the role plays now, 0 when none.
    int linkOfRole(int64_t role) const;

    // The lockstep battles under way (team stages, duels).
    LockstepBattles& lockstep() { return lockstep_; }

    // Runs work for the session as a request of its link runs (a step of the round's
    // transaction when a round is open, else a transaction of its own; the answers and the
    // effects once it committed), for hooks between requests. A refusal or a failure undoes
    // it and is logged.
    void actFor(const Session& session, const std::function<void(Context&)>& work);

    // Sends for ticks and effects (outside any request): to a link, and closing one. They go
    // out in order with the requests' answers, once what was committed before them is synced.
    void send(int link, const korin::Packet& packet);
    void drop(int link);

    void log(const std::string& line) const;
    // A line about one link, bounded per link (LinkLog).
    void logFor(int link, const std::string& line) const { linkLog_.write(link, line); }

    // The schema text the store was opened with.
    static std::string schemaText();

private:
    const HandlerRow* rowOf(uint16_t type) const;
    void dispatch(Link& link, korin::Packet& packet);
    // One request's (or actFor's) outcome, held until the round's commit.
    struct Held {
        std::unique_ptr<Context> cx;      // its answers, drops and effects
        const HandlerRow* row = nullptr;  // the request's row; null for actFor and control answers
        bool refused = false;             // cx holds the refusal, which stands whatever the commit does
    };
    // What goes to a link (a packet, or its close), in the order it was made.
    struct Out {
        int link = 0;
        std::optional<korin::Packet> packet;  // none: close the link
    };
    // The output of one sealed round, written once its store ticket is synced.
    struct Batch {
        uint64_t ticket = 0;
        std::vector<Out> out;
    };
    // Holds the refusal of a request of the row (null: the plain hint).
    void refuse(const HandlerRow* row, Session& session, const std::string& why);
    void hold(std::unique_ptr<Context> cx, const HandlerRow* row, bool refused);
    // Notes the session as it was before the round changed it, for a failed commit.
    void keepBefore(const Session& session);
    // Commits the round's transaction, runs its effects and queues its output behind a ticket
    // for that commit; on a failed commit, queues failure answers for its requests instead.
    void sealRound();
    // Writes the output of every sealed round whose ticket is synced, in order.
    void release();
    void queue(const Context& cx);
    // Takes a changed control file and carries out its one-shot switches.
    void takeControl();
    void idle();
    void linkClosed(int link);
    // Runs a tick or leave hook; a failure is logged, never thrown into the serving loop. A
    // hook that writes to the store opens and commits its own transaction.
    void guarded(const std::string& what, const std::function<void()>& step);

    PacketServer& server_;
    WorldOptions options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Content> content_;
    Control control_;
    std::vector<HandlerSet> sets_;
    std::map<uint16_t, HandlerRow> rows_;
    std::map<int, Session> sessions_;
    std::vector<Held> held_;
    std::map<int, Session> before_;  // sessions as they were before the round changed them
    std::vector<Out> outbox_;        // sends outside requests (ticks, effects) since the last seal
    std::deque<Batch> sealed_;       // rounds committed and waiting for their sync
    bool releasing_ = false;         // writing a synced round: sends go out at once
    mutable LinkLog linkLog_{"GameWorld"};
    std::chrono::steady_clock::time_point lastControlLook_{};
    LockstepBattles lockstep_{*this};
};

}  // namespace tools::world
