#include "platform/native/Socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/native/Settings.hpp"
#include "platform/native/SocketEvents.hpp"

namespace korin {
namespace {

// Bytes a slow link may hold back before send() refuses more.
constexpr std::size_t kMaxPendingSendBytes = 8 * 1024 * 1024;
// Bytes read per frame at most, so one busy link cannot stall the frame loop.
constexpr std::size_t kMaxReadPerPoll = 4 * 1024 * 1024;

std::vector<uint8_t> sockaddrBytes(const void* addr, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(addr);
    return std::vector<uint8_t>(p, p + size);
}

// Numeric addresses need no lookup; answers nothing for a host name.
std::vector<std::vector<uint8_t>> numericAddress(const std::string& host, int port) {
    sockaddr_in v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        return {sockaddrBytes(&v4, sizeof v4)};
    }
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        return {sockaddrBytes(&v6, sizeof v6)};
    }
    return {};
}

}  // namespace

// A host-name lookup runs on its own thread (getaddrinfo blocks); the socket polls for
// the answer. The thread holds its own reference, so a socket that gives up on the
// lookup simply drops its reference and the answer is discarded.
struct Socket::Resolution {
    std::mutex mutex;
    bool done = false;
    std::vector<std::vector<uint8_t>> addresses;
};

std::shared_ptr<Socket> Socket::create() {
    std::shared_ptr<Socket> socket(new Socket());
    std::weak_ptr<Socket> weak = socket;
    socket->pollerId_ = engine::FramePollers::instance().add([weak] {
        if (auto s = weak.lock()) s->poll();
    });
    return socket;
}

Socket::~Socket() {
    engine::FramePollers::instance().remove(pollerId_);
    if (fd_ >= 0) ::close(fd_);
}

void Socket::closeLink() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Closed;
    resolution_.reset();
    addresses_.clear();
    reader_.reset();
    outBuffer_.clear();
    outSent_ = 0;
    frameEnds_.clear();
}

void Socket::closeConnect() {
    closeLink();
    ++generation_;
    events_.clear();
}

void Socket::registerScriptHandler(Handler handler) {
    handler_ = std::move(handler);
}

void Socket::connect(const std::string& host, int port) {
    closeConnect();
    const long timeoutMs =
        connectTimeoutMs_ > 0
            ? connectTimeoutMs_
            : static_cast<long>(Settings::instance().getInt("socket_connect_timeout_ms", 10000));
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    port_ = port;
    if (port <= 0 || port > 65535 || host.empty()) {
        engine::log("[Socket] connect: bad address " + host + ":" + std::to_string(port));
        queue(CONNECT_FAIL);
        return;
    }
    addresses_ = numericAddress(host, port);
    if (!addresses_.empty()) {
        startNextAddress();
        return;
    }
    state_ = State::Resolving;
    resolution_ = std::make_shared<Resolution>();
    std::thread([r = resolution_, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        std::vector<std::vector<uint8_t>> found;
        if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) == 0) {
            for (addrinfo* a = list; a != nullptr; a = a->ai_next)
                found.push_back(sockaddrBytes(a->ai_addr, a->ai_addrlen));
            freeaddrinfo(list);
        }
        std::lock_guard<std::mutex> lock(r->mutex);
        r->addresses = std::move(found);
        r->done = true;
    }).detach();
}

void Socket::startNextAddress() {
    while (!addresses_.empty()) {
        std::vector<uint8_t> addr = std::move(addresses_.front());
        addresses_.erase(addresses_.begin());
        const auto* sa = reinterpret_cast<const sockaddr*>(addr.data());
        const int fd = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        const int rc = ::connect(fd, sa, static_cast<socklen_t>(addr.size()));
        if (rc == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            state_ = State::Connecting;
            return;
        }
        ::close(fd);
    }
    fail(CONNECT_FAIL);
}

void Socket::fail(int eventType) {
    closeLink();
    queue(eventType);
}

void Socket::queue(int type, std::shared_ptr<Packet> packet) {
    events_.push_back(Event{type, std::move(packet)});
}

void Socket::pollResolve() {
    if (std::chrono::steady_clock::now() >= deadline_) {
        engine::log("[Socket] connect: host lookup timed out");
        fail(CONNECT_FAIL);
        return;
    }
    std::lock_guard<std::mutex> lock(resolution_->mutex);
    if (!resolution_->done) return;
    addresses_ = std::move(resolution_->addresses);
    // Unlock before dropping the last reference the lock refers to.
    std::shared_ptr<Resolution> keep = std::move(resolution_);
    if (addresses_.empty()) engine::log("[Socket] connect: host not found");
    startNextAddress();
}

void Socket::pollConnect() {
    if (std::chrono::steady_clock::now() >= deadline_) {
        engine::log("[Socket] connect: timed out");
        fail(CONNECT_FAIL);
        return;
    }
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0) {
        ::close(fd_);
        fd_ = -1;
        startNextAddress();
        return;
    }
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    addresses_.clear();
    state_ = State::Connected;
    queue(CONNECT_SUCCESS);
}

int Socket::send(const Packet& packet) {
    if (state_ != State::Connected || packet.isBad()) return -1;
    if (outBuffer_.size() - outSent_ > kMaxPendingSendBytes) return -1;
    if (!packet.encodeTo(outBuffer_)) return -1;
    frameEnds_.push_back(outBuffer_.size());
    const int frameBytes = static_cast<int>(kFrameLengthBytes + kFrameTypeBytes + packet.fields().size());
    // Write what the kernel takes now; the rest goes out on later frames. A link lost
    // here is reported as CONNECT_DISCON.
    pollWrite();
    return frameBytes;
}

void Socket::pollWrite() {
    while (state_ == State::Connected && outSent_ < outBuffer_.size()) {
        const ssize_t n = ::send(fd_, outBuffer_.data() + outSent_, outBuffer_.size() - outSent_,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outSent_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        engine::log(std::string("[Socket] link lost while sending: ") + std::strerror(errno));
        fail(CONNECT_DISCON);
        return;
    }
    while (!frameEnds_.empty() && frameEnds_.front() <= outSent_) {
        frameEnds_.pop_front();
        queue(CONNECTION_SENDED);
    }
    if (outSent_ == outBuffer_.size()) {
        outBuffer_.clear();
        outSent_ = 0;
        frameEnds_.clear();
    }
}

void Socket::pollRead() {
    uint8_t buffer[64 * 1024];
    std::size_t total = 0;
    bool lost = false;
    while (state_ == State::Connected && total < kMaxReadPerPoll) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            // Delivered on later frames, so each queued packet owns a copy of its fields.
            reader_.decode(buffer, static_cast<std::size_t>(n), [this](Packet& packet) {
                queue(packet.getType(), std::make_shared<Packet>(packet));
            });
            if (reader_.isBroken()) {
                engine::log("[ERR][Socket] " + reader_.error() + "; dropping the link");
                lost = true;
                break;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        lost = true;  // 0: the peer closed; < 0: a link error
        break;
    }
    if (lost) {
        // Packets that arrived before the loss are still delivered, then the loss.
        closeLink();
        queue(CONNECT_DISCON);
    }
}

void Socket::poll() {
    if (delivering_) return;
    auto self = shared_from_this();  // a handler may drop the last reference
    if (state_ == State::Resolving) pollResolve();
    if (state_ == State::Connecting) pollConnect();
    if (state_ == State::Connected) pollWrite();
    if (state_ == State::Connected) pollRead();
    deliver();
}

void Socket::deliver() {
    delivering_ = true;
    const uint64_t generation = generation_;
    // Only what was queued before this delivery: events a handler causes (a reconnect
    // that fails at once) wait for the next frame.
    std::size_t count = events_.size();
    while (count-- > 0 && !events_.empty() && generation == generation_) {
        Event event = std::move(events_.front());
        events_.pop_front();
        Handler handler = handler_;  // the call may replace the registration
        if (handler) handler(event.type, std::move(event.packet));
    }
    delivering_ = false;
}

}  // namespace korin
