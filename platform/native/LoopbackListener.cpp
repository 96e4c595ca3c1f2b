/*
 * Opens IPv4 listening sockets on the loopback address and accepts links from them. Each
 * descriptor answered belongs to the caller, who must close it; failures come back as -1.
 */
#include "platform/native/LoopbackListener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace korin {

int listenOnLoopback(int port, int backlog, int& boundPort) {
    if (port < 0 || port > 65535) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    // The order matters: getsockname overwrites addr with the bound address, so after a request
    // for port 0 the port read below is the one the system chose.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(addr.sin_port);
    return fd;
}

int maxListenBacklog() {
    std::ifstream in("/proc/sys/net/core/somaxconn");
    int granted = 0;
    // A value that is missing, unparsable or not positive falls through to the constant.
    if (in >> granted && granted > 0) return granted;
    return SOMAXCONN;
}

int acceptLink(int listenFd, std::string& peer) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    const int fd =
        ::accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Real errors answer -1 too, not just an empty queue, and peer is then left unchanged.
    if (fd < 0) return -1;
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    peer = text;
    return fd;
}

}  // namespace korin
