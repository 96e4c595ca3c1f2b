#pragma once
// Connection-event codes the socket reports through its handler in place of a packet
// type. They sit above every packet type (packet types are 16-bit), so one handler can
// tell an event from an incoming packet by the number alone.
namespace korin {

inline constexpr int CONNECT_SUCCESS = 0x10001;
inline constexpr int CONNECT_FAIL = 0x10002;
inline constexpr int CONNECT_DISCON = 0x10003;
inline constexpr int CONNECTION_SENDED = 0x10004;

}  // namespace korin
