/*
 * Answers framed login, join and ping requests from one thread that polls the listener and its
 * links. Bytes read from a link go through that link's FrameReader, and the complete frames are
 * mapped to answers that leave in one write. The constructor opens the listener before it starts
 * the thread, and the destructor stops and joins the thread before it closes the listener.
 */
#include "tools/gameload/EchoServer.hpp"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/FrameReader.hpp"
#include "platform/native/LoopbackListener.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"

namespace gameload {
namespace {

// The reader keeps an incomplete frame until the link's next read; fd -1 marks a closed link for
// removal.
struct EchoLink {
    int fd = -1;
    korin::FrameReader reader;
};

// 0 means no answer, which is how moves are dropped.
uint16_t answerOf(uint16_t request) {
    switch (request) {
        case PT_GET_PLAYERLIST:
            return ST_LOGIN_QUEST_ROLE;
        case PT_CREATE_PLAYER:
            return ST_GAMESTART;
        case PT_LOGIN_ROLE:
            return ST_GAMESTART;
        case PT_JOIN_GAME:
            return ST_JOIN_GAME_END;
        case PT_PING:
            return SPT_PING;
        default:
            return 0;
    }
}

}  // namespace

EchoServer::EchoServer(int cpu) : cpu_(cpu) {
    // Port 0 lets the system pick a free port, which port_ holds before the thread starts.
    listenFd_ = korin::listenOnLoopback(0, korin::maxListenBacklog(), port_);
    thread_ = std::thread([this] { run(); });
}

EchoServer::~EchoServer() {
    stop_ = true;
    thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

void EchoServer::run() {
    if (cpu_ >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu_, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    std::vector<std::unique_ptr<EchoLink>> links;
    std::vector<pollfd> fds;
    std::vector<uint8_t> out;
    while (!stop_) {
        fds.clear();
        // Slot 0 is the listener, so fds[i] belongs to links[i - 1].
        fds.push_back({listenFd_, POLLIN, 0});
        for (auto& l : links) fds.push_back({l->fd, POLLIN, 0});
        // The 10 ms limit bounds how long stop_ goes unnoticed on quiet links.
        if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            EchoLink& l = *links[i - 1];
            uint8_t buffer[64 * 1024];
            const ssize_t n = ::recv(l.fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(l.fd);
                // Only marked here: erasing now would shift the links against fds.
                l.fd = -1;
                continue;
            }
            l.reader.feed(buffer, static_cast<size_t>(n));
            out.clear();
            while (auto p = l.reader.take()) {
                if (const uint16_t answer = answerOf(p->getType())) {
                    korin::Packet reply(answer);
                    if (answer == ST_LOGIN_QUEST_ROLE) reply.writeInt(0);
                    reply.encodeTo(out);
                }
            }
            if (!out.empty()) ::send(l.fd, out.data(), out.size(), MSG_NOSIGNAL);
        }
        std::erase_if(links, [](const auto& l) { return l->fd < 0; });
        if (fds[0].revents & POLLIN) {
            std::string peer;
            // Takes the waiting connections in one go; they are polled from the next round on.
            for (int fd; (fd = korin::acceptLink(listenFd_, peer)) >= 0;) {
                // The reference blocks on its writes: its answers are small.
                links.push_back(std::make_unique<EchoLink>());
                links.back()->fd = fd;
            }
        }
    }
    for (auto& l : links) ::close(l->fd);
}

}  // namespace gameload
