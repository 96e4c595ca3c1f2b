// Social: chat, friends and private chat, mail, teams.
//
// World chat goes to every role that has joined the world, the speaker included (the client
// shows its own line only from this echo).
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"

namespace tools::world {
namespace {

// The longest chat line the world passes on, in bytes.
constexpr std::size_t kMaxChatBytes = 600;
constexpr uint8_t kWorldChannel = 1;

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

uint32_t asUint(int64_t v) {
    return static_cast<uint32_t>(v);
}
uint8_t asUbyte(int64_t v) {
    return static_cast<uint8_t>(v);
}

// ---- chat ----

// ST_CHAT: a line as every listener reads it.
korin::Packet chatPacket(const Role& speaker, uint8_t channel, uint8_t color, const std::string& text) {
    korin::Packet p(ST_CHAT);
    p.writeUbyte(channel);
    p.writeUbyte(color);
    p.writeUint(asUint(speaker.id));
    p.writeUbyte(asUbyte(speaker.job));
    p.writeUint(asUint(speaker.level));
    p.writeUbyte(asUbyte(speaker.sex));
    p.writeUbyte(asUbyte(speaker.vip));
    p.writeUbyte(0);  // GM level
    p.writeString(speaker.name);
    p.writeString(text);
    p.writeUint(0);  // arena rank
    return p;
}

// PT_CHAT (byte channel, byte colour, string text): the line goes to every role in the world
// on the world channel, whatever channel the client named.
void onChat(Context& cx, Request& rq) {
    rq.u8();  // channel: players speak on the world channel only
    const uint8_t color = rq.u8();
    const std::string text = rq.str();
    if (!rq.ok()) return;
    const Role speaker = requireRole(cx);
    if (text.empty()) cx.refuse("请输入聊天内容");
    if (text.size() > kMaxChatBytes) cx.refuse("聊天内容过长");
    for (const auto& [link, s] : cx.world.sessions())
        if (s.role != 0 && s.joined) cx.sendTo(link, chatPacket(speaker, kWorldChannel, color, text));
}

}  // namespace

HandlerSet socialHandlers() {
    HandlerSet set;
    set.name = "social";
    set.table = {
        {PT_CHAT, onChat},
    };
    return set;
}

}  // namespace tools::world
