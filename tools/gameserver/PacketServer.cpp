/*
 * Serves loopback TCP links in rounds: gather builds the wait set, serveReady reads and
 * dispatches, and endRound writes the output, closes finished links and runs the idle hook, in
 * that order. Each step takes mutex_ for itself and the wait holds no lock, so other threads can
 * get in between. Bytes go from the socket into a link's reader, and whole packets go through
 * dispatch to the script or a handler, whose answers collect in out_. Trouble on a link only sets
 * dropping_ or failed_; the link is destroyed later, in reap.
 */
#include "tools/gameserver/PacketServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/native/LogText.hpp"
#include "platform/native/LoopbackListener.hpp"
#include "platform/native/protocol/Protocol.hpp"

namespace tools {

// Packets for a failed link are discarded, but a dropping link still takes them, because closeLink
// flushes once more.
void Link::send(const korin::Packet& packet) {
    if (failed_) return;
    if (!packet.encodeTo(out_)) {
        server_.logLink(id_, "[ERR] link " + std::to_string(id_) + ": " + protocol::name(packet.getType()) +
                                 " could not be encoded, not sent");
        return;
    }
    // In a round the output is written once the round is served, in one write per link.
    if (!server_.holding_ && !flush()) {
        failed_ = true;
    } else if (out_.size() > server_.limits_.maxOutput) {
        // The peer reads nothing while its answers pile up: it goes, rather than the server's memory.
        server_.logLink(id_, "[ERR] link " + std::to_string(id_) + " does not read (" +
                                 std::to_string(out_.size()) + " bytes waiting); dropping it");
        // Emptied so that the flush in closeLink has nothing left to push at a peer that is not
        // reading.
        out_.clear();
        failed_ = true;
    }
}

// Writes until the queue is empty or the socket is full. With 10,000 bytes queued and 6,000 taken
// before EAGAIN, the last 4,000 stay in out_ and the answer is still true; gather then asks for
// POLLOUT to finish the job.
bool Link::flush() {
    size_t written = 0;
    while (written < out_.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        const ssize_t n = ::send(fd_, out_.data() + written, out_.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            out_.clear();
            return false;
        }
    }
    out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(written));
    return true;
}

// Members initialise in declaration order, name_ before linkLog_, so the parameter is copied
// before it is moved from.
PacketServer::PacketServer(std::string name)
    : name_(name), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), linkLog_(std::move(name)) {}

PacketServer::~PacketServer() {
    // stop joins the serving thread first, so nothing is polling wakeFd_ when it is closed.
    stop();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Takes no lock, so it works while a round holds mutex_. Several calls before the next read add up
// in one counter and end a single wait.
void PacketServer::wake() {
    const uint64_t one = 1;
    if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0) {
        // Already signalled past the counter's limit: the wait ends all the same.
    }
}

void PacketServer::log(const std::string& line) const {
    // Servers run on threads of their own in tests, so they write to stderr directly rather
    // than through the client's log sink.
    korin::writeLogLine(name_, line);
}

int PacketServer::listen(int port) {
    if (listenFd_ >= 0) return -1;
    // A burst of connects waits in the queue, not for the peers' SYN retries.
    const int fd = korin::listenOnLoopback(port, korin::maxListenBacklog(), port_);
    if (fd < 0) {
        log("[ERR] cannot listen on 127.0.0.1:" + std::to_string(port));
        return -1;
    }
    listenFd_ = fd;
    return port_;
}

void PacketServer::poll(int timeoutMs) {
    std::vector<pollfd> fds;
    gather(fds, timeoutMs);
    if (fds.empty()) return;
    // A failed wait, such as one interrupted by a signal, counts as one without events: backlogged
    // links and the end-of-round hooks still get their turn.
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0)
        for (auto& entry : fds) entry.revents = 0;
    serveReady(fds.data());
    endRound();
}

// The entries are the listening socket (if any), the wake event, then one per link. Listening with
// links 4 and 7 open appends four entries and leaves gathered_ as {4, 7}; serveReady relies on
// this layout.
void PacketServer::gather(std::vector<pollfd>& fds, int& timeoutMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    attachPendingScript();
    // After the script, which may begin with a drop step, so that a link it closes does not enter
    // the wait set.
    reap();
    gathered_.clear();
    gatheredListener_ = listenFd_ >= 0;
    if (gatheredListener_) fds.push_back({listenFd_, POLLIN, 0});
    fds.push_back({wakeFd_, POLLIN, 0});
    for (auto& link : links_) {
        // POLLOUT is asked for only with output waiting; an idle socket is nearly always writable
        // and would end every wait at once.
        fds.push_back({link->fd_, static_cast<short>(POLLIN | (link->out_.empty() ? 0 : POLLOUT)), 0});
        gathered_.push_back(link->id_);
        if (link->backlog_) timeoutMs = 0;  // packets already read are waiting for their turn
    }
}

void PacketServer::serveReady(const pollfd* fds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stays set until endRound clears it, so a broadcast from another thread between the two steps
    // is queued and written with the round.
    holding_ = true;
    // One turn per link, in order of arrival: each reads and dispatches within its budget.
    const size_t wakeAt = gatheredListener_ ? 1 : 0, first = wakeAt + 1;
    // Reading resets the event's counter to zero; otherwise it would stay readable and no later
    // wait would block.
    if (fds[wakeAt].revents & POLLIN) {
        uint64_t count = 0;
        if (::read(wakeFd_, &count, sizeof count) < 0) count = 0;  // nothing was pending
    }
    // Links are matched by id, not position or pointer, because the lock was released during the
    // wait and links_ may have changed.
    for (size_t i = 0; i < gathered_.size(); ++i) {
        const pollfd& entry = fds[first + i];
        for (auto& link : links_) {
            if (link->id_ != gathered_[i] || link->dropping_ || link->failed_) continue;
            // A hang-up or error counts as readable so that recv reports it and serve marks the
            // link.
            const bool readable = entry.revents & (POLLIN | POLLHUP | POLLERR);
            if (readable || link->backlog_) serve(*link, readable);
            if ((entry.revents & POLLOUT) && !link->failed_ && !link->flush()) link->failed_ = true;
        }
    }
    // Accepting comes after the loop: it appends to links_, and the new links have no entry in
    // this wait set.
    if (gatheredListener_ && (fds[0].revents & POLLIN)) acceptAll();
    gathered_.clear();
    gatheredListener_ = false;
}

void PacketServer::endRound() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = true;
    if (roundServed_) roundServed_();
    // Cleared before the flushes and the idle hook, so what the idle hook or a newly attached
    // script sends is written at once.
    holding_ = false;
    for (auto& link : links_) {
        if (!link->out_.empty() && !link->failed_ && !link->flush()) link->failed_ = true;
    }
    // Links accepted in this round can take a waiting script here, without another wait.
    attachPendingScript();
    reap();
    if (idle_) {
        idle_();
        // The idle hook may have dropped links or sent to ones that failed.
        reap();
    }
    linkLog_.flush();
}

void PacketServer::setLimits(const Limits& limits) {
    std::lock_guard<std::mutex> lock(mutex_);
    limits_ = limits;
}

// Ids only grow and are not reused, which lets gathered_ and pendingMinLinkId_ refer to links by
// number.
void PacketServer::acceptAll() {
    for (;;) {
        std::string peer;
        const int fd = korin::acceptLink(listenFd_, peer);
        if (fd < 0) return;
        // Link's constructor is private and open to this class as a friend, so std::make_unique
        // could not call it.
        links_.push_back(std::unique_ptr<Link>(new Link(*this, nextLinkId_++, fd, peer)));
        logLink(links_.back()->id_, "link " + std::to_string(links_.back()->id_) + " connected");
    }
}

void PacketServer::serve(Link& link, bool readable) {
    // Read at most a round's bytes, and nothing while the link's unread input is at its cap:
    // the rest waits in the socket, and a peer that keeps writing is slowed by its own backlog.
    bool closed = false;
    if (readable && link.reader_.buffered() < limits_.maxInput) {
        // The check above keeps the subtraction from wrapping. With bytesPerRound 1000, maxInput
        // 5000 and 4600 bytes buffered, room is 400.
        const size_t room = std::min(limits_.bytesPerRound, limits_.maxInput - link.reader_.buffered());
        uint8_t buffer[64 * 1024];
        size_t got = 0;
        while (got < room) {
            const ssize_t n = ::recv(link.fd_, buffer, std::min(sizeof buffer, room - got), 0);
            if (n > 0) {
                link.reader_.feed(buffer, static_cast<size_t>(n));
                got += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // 0: the client closed; anything else: the link failed.
            closed = true;
            break;
        }
    }
    link.spent_ = 0;
    link.backlog_ = false;
    while (!link.dropping_ && !link.failed_) {
        // Tested before each packet, so the last one may overshoot: at 31 of 32, a packet whose
        // handler charges 40 ends at 72 and is still served whole. The excess is not carried over,
        // as spent_ restarts at zero.
        if (link.spent_ >= limits_.costPerRound) {
            // The leftover may be only part of a frame; the next round then finds no packet and
            // leaves backlog_ false.
            link.backlog_ = link.reader_.buffered() > 0;
            break;
        }
        auto packet = link.reader_.take();
        if (!packet) break;
        ++link.spent_;
        received_.push_back(packet->getType());
        dispatch(link, *packet);
    }
    if (closed) {
        // A link that closes gets this last round, so a message sent just before the close (a
        // cancel, a logout) is served; nobody waits for the answers of what it left beyond
        // the round's budget, so that backlog goes with it.
        if (link.reader_.buffered() > 0)
            logLink(link.id_, "link " + std::to_string(link.id_) + " closed; " +
                                  std::to_string(link.reader_.buffered()) + " bytes it sent are not served");
        link.failed_ = true;
        link.backlog_ = false;
        return;
    }
    if (link.reader_.isBroken()) {
        logLink(link.id_,
                "[ERR] link " + std::to_string(link.id_) + ": " + link.reader_.error() + "; dropping it");
        link.dropping_ = true;
    }
}

// The script on this link comes first: a packet of the expected type is consumed by it and does
// not reach the handler table. Another type goes to its handler while the step keeps waiting, or
// fails the script if the table has none, even when unhandled_ is set.
void PacketServer::dispatch(Link& link, korin::Packet& packet) {
    const uint16_t type = packet.getType();
    const auto handler = handlers_.find(type);
    if (running_ && running_->linkId == link.id_) {
        const size_t index = running_->next;
        // Always an Expect step, since advanceScript runs past the others. The reference points
        // into running_, which failScript and advanceScript may destroy, so it is not used after
        // either call.
        const Script::Step& step = running_->script.steps()[index];
        const std::string where = "step " + std::to_string(index + 1) + ": ";
        if (type == step.type) {
            korin::PacketReader in(packet);
            for (size_t f = 0; f < step.fields.size(); ++f) {
                const std::string error = step.fields[f].check(in);
                if (!error.empty()) {
                    return failScript(where + protocol::name(type) + " field " + std::to_string(f + 1) +
                                      ": " + error);
                }
            }
            if (in.remaining() > 0) {
                return failScript(where + protocol::name(type) + ": " + std::to_string(in.remaining()) +
                                  " bytes after the expected fields");
            }
            ++running_->next;
            advanceScript(link);
            return;
        }
        // Upkeep the table answers (a keep-alive between two steps) does not disturb the script.
        if (handler == handlers_.end()) {
            return failScript(where + protocol::name(step.type) + " expected, got " + protocol::name(type));
        }
    }
    if (handler != handlers_.end()) {
        handler->second(link, packet);
        if (packet.isBad())
            logLink(link.id_, "[ERR] link " + std::to_string(link.id_) + " " + protocol::name(type) +
                                  ": short or malformed packet");
    } else if (unhandled_) {
        unhandled_(link, packet);
    } else {
        logLink(link.id_, "unhandled " + protocol::name(type) + " from link " + std::to_string(link.id_));
    }
}

// Runs send and drop steps up to the next expect. For Expect, Send, Send, Expect with next at 1,
// both packets are sent and next stops at 3.
void PacketServer::advanceScript(Link& link) {
    const auto& steps = running_->script.steps();
    while (running_->next < steps.size() && steps[running_->next].kind != Script::Step::Kind::Expect) {
        const Script::Step& step = steps[running_->next];
        if (step.kind == Script::Step::Kind::Send)
            link.send(step.packet);
        else
            link.drop();
        ++running_->next;
    }
    // A closing drop step finishes the script here, before the link is reaped, so closeLink does
    // not report it as a failure.
    if (running_->next == steps.size()) {
        result_.finished = true;
        running_.reset();
    }
    scriptChanged_.notify_all();
}

// The first failure ends the script and finished stays false; later packets on the link go to the
// handler table alone.
void PacketServer::failScript(const std::string& failure) {
    log("[ERR] script " + failure);
    result_.failures.push_back(failure);
    running_.reset();
    scriptChanged_.notify_all();
}

void PacketServer::attachPendingScript() {
    if (!pendingScript_) return;
    Link* chosen = nullptr;
    // With links 3, 5 and 8 open, a minimum of 0 runs on to 8, the newest; a minimum of 5 stops at
    // 5.
    for (auto& link : links_) {  // in order of arrival
        if (link->dropping_ || link->failed_ || link->id_ < pendingMinLinkId_) continue;
        chosen = link.get();
        if (pendingMinLinkId_ > 0) break;  // a next-link script: the first that arrived since
    }
    if (!chosen) return;
    running_ = Running{std::move(*pendingScript_), 0, chosen->id_};
    // Moving the script out leaves the optional engaged, so without this reset the next call would
    // attach again.
    pendingScript_.reset();
    result_.attached = true;
    advanceScript(*chosen);
}

void PacketServer::closeLink(Link& link) {
    link.flush();
    // Half-close and drain before closing: closing with unread input would reset the link and
    // could discard what was just written. The drain is bounded: a peer that keeps writing
    // must not hold the server here.
    ::shutdown(link.fd_, SHUT_WR);
    uint8_t sink[4096];
    // At most 16 reads of 4096 bytes, 65,536 in all, and none of them waits.
    for (int i = 0; i < 16 && ::recv(link.fd_, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(link.fd_);
    logLink(link.id_, "link " + std::to_string(link.id_) + (link.dropping_ ? " dropped" : " closed"));
    linkLog_.forget(link.id_);
    if (running_ && running_->linkId == link.id_) {
        failScript("step " + std::to_string(running_->next + 1) + ": link closed before it ran");
    }
    if (linkClosed_) linkClosed_(link.id_);
}

// The one place links are erased, called with mutex_ held. A Link reference given to a handler
// therefore stays valid throughout the dispatch.
void PacketServer::reap() {
    for (auto it = links_.begin(); it != links_.end();) {
        if ((*it)->dropping_ || (*it)->failed_) {
            closeLink(**it);
            it = links_.erase(it);
        } else {
            ++it;
        }
    }
}

void PacketServer::startThread() {
    if (thread_.joinable()) return;
    // Reset so that the thread can be started again after a stop.
    stopping_ = false;
    thread_ = std::thread([this] {
        while (!stopping_) poll(10);
    });
}

void PacketServer::stop() {
    stopping_ = true;
    // Joined before mutex_ is taken: the thread needs the mutex to finish its round, so the
    // reverse order could deadlock. For the same reason a handler on that thread must not call
    // stop.
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& link : links_) link->dropping_ = true;
    reap();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

// Handlers and hooks run with mutex_ held, and it is not recursive, so they must not call this or
// any other method that locks it.
void PacketServer::on(uint16_t type, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[type] = std::move(handler);
}

void PacketServer::onUnhandled(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    unhandled_ = std::move(handler);
}

void PacketServer::onLinkClosed(std::function<void(int linkId)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    linkClosed_ = std::move(hook);
}

void PacketServer::onRoundServed(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    roundServed_ = std::move(hook);
}

void PacketServer::onIdle(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_ = std::move(hook);
}

// Takes no lock because its callers, handlers and hooks, already run under mutex_.
Link* PacketServer::findLink(int linkId) {
    for (auto& link : links_) {
        if (link->id_ == linkId && !link->dropping_ && !link->failed_) return link.get();
    }
    return nullptr;
}

void PacketServer::runScript(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingScript_ = std::move(script);
    // If the next id is 6, link 5 is passed over even while it is still open.
    pendingMinLinkId_ = nextLinkId_;
    running_.reset();
    result_ = {};
}

void PacketServer::runScriptOnLatest(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingScript_ = std::move(script);
    // Zero admits every open link; the newest is chosen when the script is attached in a round,
    // not at this call.
    pendingMinLinkId_ = 0;
    running_.reset();
    result_ = {};
}

ScriptResult PacketServer::scriptResult() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_;
}

ScriptResult PacketServer::waitScript(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases mutex_ so rounds can go on, and returns at once if the outcome is already
    // there.
    scriptChanged_.wait_for(lock, timeout, [this] { return result_.finished || !result_.failures.empty(); });
    return result_;
}

std::vector<uint16_t> PacketServer::receivedTypes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

size_t PacketServer::linkCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return links_.size();
}

void PacketServer::broadcast(const korin::Packet& packet) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& link : links_) link->send(packet);
}

}  // namespace tools
