#pragma once
// A TCP server on 127.0.0.1 that speaks the client's packet framing (korin::Packet and
// korin::FrameReader): it accepts links, routes every incoming packet by type through a handler
// table, and runs a test's Script on one link. The game server and the PvP centre are two of
// these with different handler tables.
//
// It runs single-threaded through poll(), so a client test can serve it from its own frame
// loop, or on a thread of its own (startThread) for tests that use a blocking client; a
// ServiceLoop serves several from one wait. A round serves the links in turn, each within a
// budget of bytes read and of the cost of what it dispatched (every packet costs one, and a
// handler charges more for work that costs more), so a link that writes a lot waits its turn
// instead of starving the others (Limits). What handlers send in a round is written once the
// round is served, after the round-served hook (a handler that holds its answers until a
// commit hands them over there). Every public operation is safe to call from another thread
// while the server thread runs; handlers run on the serving thread and must only use the Link
// they are given.
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"
#include "tools/gameserver/LinkLog.hpp"
#include "tools/gameserver/Script.hpp"

namespace tools {

class PacketServer;

// One client connection.
class Link {
public:
    int id() const { return id_; }
    // The peer's IP address ("127.0.0.1"), as accepted.
    const std::string& peer() const { return peer_; }
    // Queues the packet's frame and writes as much as the socket takes. A bad packet (one that
    // could not be encoded) is logged and not sent.
    void send(const korin::Packet& packet);
    // Closes the link once the current dispatch ends, after writing what is queued.
    void drop() { dropping_ = true; }
    // Adds to what the packet being dispatched costs the link's round (it costs one already).
    void charge(size_t cost) { spent_ += cost; }

private:
    friend class PacketServer;
    Link(PacketServer& server, int id, int fd, std::string peer)
        : server_(server), id_(id), fd_(fd), peer_(std::move(peer)) {}
    bool flush();  // false when the socket failed

    PacketServer& server_;
    int id_;
    int fd_;
    std::string peer_;
    bool dropping_ = false;
    bool failed_ = false;
    bool backlog_ = false;  // the last round left whole packets undispatched
    size_t spent_ = 0;      // the cost of what this round dispatched
    korin::FrameReader reader_;
    std::vector<uint8_t> out_;
};

class PacketServer {
public:
    using Handler = std::function<void(Link& link, korin::Packet& packet)>;

    // What one link may cost a round of service, and what it may keep buffered.
    struct Limits {
        size_t costPerRound = 32;                             // cost of what a link dispatches per round
        size_t bytesPerRound = 64 * 1024;                     // bytes read from a link's socket per round
        size_t maxInput = korin::kMaxFrameBytes + 64 * 1024;  // read and not yet dispatched
        size_t maxOutput = 4 * 1024 * 1024;  // queued for a link that does not read: it is dropped
    };

    explicit PacketServer(std::string name);
    virtual ~PacketServer();
    PacketServer(const PacketServer&) = delete;
    PacketServer& operator=(const PacketServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port). Answers the port, or -1.
    int listen(int port = 0);
    int port() const { return port_; }

    // One round of service: waits up to timeoutMs for activity, then accepts, reads, dispatches
    // and writes. Call it repeatedly, or use startThread.
    void poll(int timeoutMs);
    // The round in its three steps, for a loop that waits on several servers at once
    // (ServiceLoop): gather appends this server's sockets to the wait set (and lowers the
    // timeout to 0 while packets already read wait for their turn); serveReady takes the
    // entries gather appended, with their events, and serves them; endRound writes what the
    // round produced, closes links and runs the idle hook.
    void gather(std::vector<pollfd>& fds, int& timeoutMs);
    void serveReady(const pollfd* fds);
    void endRound();
    // Ends the serving loop's current wait at once, so the round runs its hooks now (from any
    // thread: work finished elsewhere, such as a sync, has output to write).
    void wake();
    void setLimits(const Limits& limits);
    void startThread();
    // Stops the thread (if any) and closes every link and the listening socket.
    void stop();

    // The handler table: one handler per packet type; a later call replaces the earlier one.
    void on(uint16_t type, Handler handler);
    // The handler of every type the table lacks (without one, such a packet is logged as
    // unhandled).
    void onUnhandled(Handler handler);
    // Called on the serving thread when a link has closed, with its id.
    void onLinkClosed(std::function<void(int linkId)> hook);
    // Called on the serving thread once a round's links are served, before what they were
    // sent is written and closed links are reaped.
    void onRoundServed(std::function<void()> hook);
    // Called on the serving thread at the end of every round of service.
    void onIdle(std::function<void()> hook);
    // The open link of that id, for handlers and hooks on the serving thread only; nullptr
    // when it closed or is closing.
    Link* findLink(int linkId);

    // Gives the script to the next link that connects after this call (a link already open,
    // even one whose close the server has not seen yet, never takes it). Replaces a script
    // that has not finished.
    void runScript(Script script);
    // Gives the script to the newest link open now (or, with none, the next to connect).
    void runScriptOnLatest(Script script);
    ScriptResult scriptResult() const;
    // Waits (on a running server thread) until the script finished or failed, or the time ran
    // out; answers where it stands.
    ScriptResult waitScript(std::chrono::milliseconds timeout);

    // Types of every packet received so far, in arrival order over all links.
    std::vector<uint16_t> receivedTypes() const;
    size_t linkCount() const;
    // Sends to every open link.
    void broadcast(const korin::Packet& packet);

protected:
    void log(const std::string& line) const;
    // A line about one link: bounded per link (LinkLog).
    void logLink(int linkId, const std::string& line) const { linkLog_.write(linkId, line); }

private:
    friend class Link;
    struct Running {
        Script script;
        size_t next = 0;
        int linkId = -1;
    };

    void acceptAll();
    void serve(Link& link, bool readable);
    void dispatch(Link& link, korin::Packet& packet);
    void advanceScript(Link& link);
    void failScript(const std::string& failure);
    void attachPendingScript();
    void closeLink(Link& link);
    void reap();

    const std::string name_;
    int listenFd_ = -1;
    int port_ = -1;
    int nextLinkId_ = 1;

    mutable std::mutex mutex_;
    std::condition_variable scriptChanged_;
    std::map<uint16_t, Handler> handlers_;
    Handler unhandled_;
    std::function<void(int)> linkClosed_;
    std::function<void()> idle_;
    std::function<void()> roundServed_;
    std::vector<std::unique_ptr<Link>> links_;
    std::vector<int> gathered_;  // link id per entry serveReady takes, after the listening socket
    bool gatheredListener_ = false;
    int wakeFd_ = -1;       // an event the wait watches beside the sockets (wake)
    bool holding_ = false;  // in a round: sends are written once it is served
    std::optional<Script> pendingScript_;
    int pendingMinLinkId_ = 0;  // the pending script goes to the first link with an id at least this
    std::optional<Running> running_;
    ScriptResult result_;
    std::vector<uint16_t> received_;
    Limits limits_;
    mutable LinkLog linkLog_;

    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

}  // namespace tools
