#include "src/legacy/Network/CNetWork.hpp"

#include "platform/native/SocketEvents.hpp"

std::shared_ptr<CNetWork> CNetWork::shareNetWorkModule() {
    return std::shared_ptr<CNetWork>(new CNetWork());
}

void CNetWork::registerScriptHandler(Callback func) {
    callback = std::move(func);
    if (!callback) {
        socket->registerScriptHandler({});
        return;
    }
    // The handler holds its own copy of the function, not the adapter: the function may
    // re-register, close or drop the adapter it is called from.
    socket->registerScriptHandler([fn = callback](int type, std::shared_ptr<korin::Packet> packet) {
        if (type == korin::CONNECTION_SENDED) return;
        fn(std::move(packet), type);
    });
}

void CNetWork::closeConnect() {
    socket->closeConnect();
}

void CNetWork::hvconnect(const std::string& host, int port) {
    socket->connect(host, port);
}

int CNetWork::sendMessage(const korin::Packet& packet) {
    return socket->send(packet);
}
