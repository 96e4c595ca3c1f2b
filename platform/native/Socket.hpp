#pragma once
// korin.Socket: one TCP link to a packet server, non-blocking and advanced by a frame
// poller. Everything the link produces — incoming packets and the connection events of
// SocketEvents.hpp — is delivered through the one registered handler on the frame loop,
// one event at a time, each call running to completion before the next.
//
// A handler may close, reconnect, re-register or drop the very socket it is called
// from: closing or reconnecting starts a new link, and events still queued from the old
// one are discarded, never delivered.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/ByteStream.hpp"
#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"

namespace korin {

class Socket : public std::enable_shared_from_this<Socket> {
public:
    // type: a packet type (0..65535) or one of the connection-event codes; packet: the
    // incoming packet, or null for a connection event.
    using Handler = std::function<void(int type, std::shared_ptr<Packet> packet)>;

    // A socket, not connected.
    static std::shared_ptr<Socket> create();
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Answers at once; CONNECT_SUCCESS or CONNECT_FAIL follows on a later frame. An open
    // link is closed first (without an event). Fails after the connect time-out (the
    // setting socket_connect_timeout_ms, default 10 s, or setConnectTimeoutMs).
    void connect(const std::string& host, int port);
    // Hands the packet's frame to the link: answers the frame's size in bytes, or -1 when
    // not connected, the packet is bad, or too much is already waiting to be sent.
    // CONNECTION_SENDED follows once the frame has been written to the link.
    int send(const Packet& packet);
    // Closes the link, if any; no event follows. Allowed in any state.
    void closeConnect();
    // Replaces the handler; an empty function detaches it (events are then dropped).
    void registerScriptHandler(Handler handler);

    bool isConnected() const { return state_ == State::Connected; }
    bool isConnecting() const { return state_ == State::Resolving || state_ == State::Connecting; }
    void setConnectTimeoutMs(long ms) { connectTimeoutMs_ = ms; }

    // One step of the link: connect progress, writes, reads, then event delivery.
    void poll();

private:
    enum class State { Closed, Resolving, Connecting, Connected };
    struct Event {
        int type;
        std::shared_ptr<Packet> packet;
    };
    struct Resolution;

    Socket() = default;
    void closeLink();
    void startNextAddress();
    void pollResolve();
    void pollConnect();
    void pollWrite();
    void pollRead();
    void fail(int eventType);
    void queue(int type, std::shared_ptr<Packet> packet = nullptr);
    void deliver();

    State state_ = State::Closed;
    int fd_ = -1;
    int pollerId_ = 0;
    long connectTimeoutMs_ = 0;  // 0: the setting
    std::chrono::steady_clock::time_point deadline_;
    std::shared_ptr<Resolution> resolution_;
    std::vector<std::vector<uint8_t>> addresses_;  // sockaddr bytes still to try
    int port_ = 0;
    // Bumped whenever the link is closed or restarted; queued events carry no generation
    // of their own because the queue is cleared at each bump.
    uint64_t generation_ = 0;
    FrameReader reader_;
    ByteStream outBuffer_;  // frames queued to send
    std::size_t outSent_ = 0;
    std::deque<std::size_t> frameEnds_;  // offsets in outBuffer_ where queued frames end
    std::deque<Event> events_;
    Handler handler_;
    bool delivering_ = false;
};

}  // namespace korin
