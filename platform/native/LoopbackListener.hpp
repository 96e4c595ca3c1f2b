#pragma once
// The two socket calls every local stand-in server makes: listening on 127.0.0.1 and taking a
// waiting link with the address it came from.
#include <string>

namespace korin {

// A non-blocking, close-on-exec socket listening on 127.0.0.1:port (0 picks a free port), with
// SO_REUSEADDR only (SO_REUSEPORT would let a second server bind the same port and take a share
// of the links meant for this one). Answers the socket and sets `boundPort`, or -1.
int listenOnLoopback(int port, int backlog, int& boundPort);

// The longest queue of waiting links the system grants a listening socket
// (/proc/sys/net/core/somaxconn, or SOMAXCONN where that cannot be read).
int maxListenBacklog();

// The next waiting link of a listening socket, non-blocking and close-on-exec, with its peer's
// IP address in `peer`; -1 when none waits.
int acceptLink(int listenFd, std::string& peer);

}  // namespace korin
