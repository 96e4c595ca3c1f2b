#pragma once
// The older socket interface the game-layer connections were written against, over the
// native socket. Every adapter owns one native socket for its whole life.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/Packet.hpp"
#include "platform/native/Socket.hpp"

class CNetWork {
public:
    // (packet, type): note the order. For a connection event the type is its code
    // (korin::CONNECT_SUCCESS, CONNECT_FAIL, CONNECT_DISCON) and the packet is null.
    using Callback = std::function<void(std::shared_ptr<korin::Packet> packet, int type)>;

    // A new adapter with a new native socket at every call (the name shares nothing).
    static std::shared_ptr<CNetWork> shareNetWorkModule();

    // With a function: every incoming packet and connection event except
    // CONNECTION_SENDED reaches it. Without: the socket's handler is detached.
    void registerScriptHandler(Callback func);
    void closeConnect();
    // Starts connecting; the outcome arrives as CONNECT_SUCCESS or CONNECT_FAIL.
    void hvconnect(const std::string& host, int port);
    // The socket's answer unchanged: negative when the packet was not sent.
    int sendMessage(const korin::Packet& packet);

    bool has_callback() const { return static_cast<bool>(callback); }
    const std::shared_ptr<korin::Socket>& get_socket() const { return socket; }

private:
    CNetWork() : socket(korin::Socket::create()) {}

    Callback callback;
    std::shared_ptr<korin::Socket> socket;
};
