/*
 * Plays a role over one blocking loopback socket: packets go out encoded and whole, incoming bytes
 * collect in a frame reader, and login chains three requests, each waiting for its answer before
 * the next. A failed connect, write or read sets closed_, which is never cleared: later sends then
 * do nothing, while packets already buffered can still be taken.
 */
#include "tests/e2e/harness/PeerRole.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/native/protocol/Protocol.hpp"

namespace e2e {

PeerRole::PeerRole(int gamePort) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(gamePort));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) closed_ = true;
}

PeerRole::~PeerRole() {
    if (fd_ >= 0) ::close(fd_);
}

void PeerRole::send(const korin::Packet& packet) {
    const auto bytes = packet.encode();
    // The socket may accept only part of the bytes: of 100 with 60 written, the next round starts
    // at offset 60 with 40 left.
    size_t done = 0;
    while (done < bytes.size() && !closed_) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error; otherwise SIGPIPE
        // would end the test program.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            closed_ = true;
            break;
        }
        done += static_cast<size_t>(n);
    }
}

bool PeerRole::readSome(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd pfd{fd_, POLLIN, 0};
    // Clamped because poll takes a negative time as waiting forever; 0 checks just once.
    if (::poll(&pfd, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) return false;
    uint8_t buffer[8192];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        closed_ = true;
        return false;
    }
    reader_.feed(buffer, static_cast<size_t>(n));
    return true;
}

std::optional<korin::Packet> PeerRole::waitFor(uint16_t type, std::chrono::milliseconds timeout) {
    // One deadline spans all reads, so a stream of other packets cannot prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (auto p = reader_.take())
            if (p->getType() == type) return p;
        if (closed_ || !readSome(deadline)) return std::nullopt;
    }
}

::testing::AssertionResult PeerRole::login(const std::string& account, int64_t role) {
    if (closed_) return ::testing::AssertionFailure() << "the peer could not connect";
    korin::Packet list(PT_GET_PLAYERLIST);
    list.writeString(account);
    list.writeString("");
    list.writeByte(0);
    send(list);
    if (!waitFor(ST_LOGIN_QUEST_ROLE)) return ::testing::AssertionFailure() << "no role list for " << account;
    korin::Packet login(PT_LOGIN_ROLE);
    login.writeInt(static_cast<int32_t>(role));
    login.writeString(account);
    send(login);
    if (!waitFor(ST_GAMESTART)) return ::testing::AssertionFailure() << "no game start for role " << role;
    send(korin::Packet(PT_JOIN_GAME));
    if (!waitFor(ST_JOIN_GAME_END)) return ::testing::AssertionFailure() << "role " << role << " did not join";
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
