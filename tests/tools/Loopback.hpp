#pragma once
// A client socket of the tests of the stand-in servers, connected to 127.0.0.1:port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace kztest {

// Answers the socket (check `connected`). `from` names the loopback address the link comes
// from (127.0.0.1 when none), for tests of what a server does per peer; a receive buffer of
// `receiveBuffer` bytes (0: the system's) keeps the kernel from soaking up what the link
// never reads.
inline int connectLoopback(int port, bool& connected, const char* from = nullptr, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    return fd;
}

}  // namespace kztest
