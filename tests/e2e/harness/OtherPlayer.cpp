/*
 * Speaks the game protocol directly over a link, as a second player without a client of its own.
 * join() asks for the account's roles, logs in with the first and waits until the game has been
 * joined. Packets that arrive while another is awaited are kept, so expect() calls need not follow
 * the order of arrival.
 */
#include "tests/e2e/harness/OtherPlayer.hpp"

#include "platform/native/protocol/Protocol.hpp"

namespace e2e {

OtherPlayer::OtherPlayer(int port, std::string account) : link_(port), account_(std::move(account)) {}

bool OtherPlayer::join() {
    korin::Packet list(PT_GET_PLAYERLIST);
    list.writeString(account_);
    list.writeString("");
    list.writeByte(0);
    send(list);
    auto roles = expect(ST_LOGIN_QUEST_ROLE);
    if (!roles) return false;
    korin::PacketReader in(*roles);
    // An account without a role cannot join, so one has to exist beforehand.
    if (in.readInt() < 1) return false;
    role_ = in.readInt();
    korin::Packet login(PT_LOGIN_ROLE);
    login.writeInt(static_cast<int32_t>(role_));
    login.writeString(account_);
    send(login);
    if (!expect(ST_ENTER_SCENE)) return false;
    send(korin::Packet(PT_JOIN_GAME));
    return expect(ST_JOIN_GAME_END).has_value();
}

void OtherPlayer::send(const korin::Packet& packet) {
    link_.sendBytes(packet.encode());
}

std::optional<korin::Packet> OtherPlayer::expect(uint16_t type, std::chrono::milliseconds timeout) {
    return expect(type, [](korin::Packet&) { return true; }, timeout);
}

std::optional<korin::Packet> OtherPlayer::expect(uint16_t type, const std::function<bool(korin::Packet&)>& match,
                                                 std::chrono::milliseconds timeout) {
    auto accepts = [&](const korin::Packet& p) {
        // match may read from or change its packet, so it gets a copy and a kept packet stays
        // whole for later searches.
        korin::Packet copy(p.getType(), p.body());
        return p.getType() == type && match(copy);
    };
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (accepts(*it)) {
            // Copied before the erase, which invalidates the iterator.
            korin::Packet found(it->getType(), it->body());
            kept_.erase(it);
            return found;
        }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One deadline covers the whole wait: with a timeout of 1000 ms, an unrelated packet after
        // 300 ms leaves 700 ms for the next.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto p = link_.receive(left);
        if (!p) return std::nullopt;
        if (accepts(*p)) return korin::Packet(p->getType(), p->body());
        kept_.push_back(std::move(*p));
    }
}

}  // namespace e2e
