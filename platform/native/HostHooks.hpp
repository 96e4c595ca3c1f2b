#pragma once
// Host services this desktop build does not have: local push notifications and the
// host's logging hooks. Callers call them at their moments; each does nothing here.
#include <string>

namespace korin::HostHooks {

inline void send_log(const std::string&) {}
inline void open_plugin() {}
inline void login_server_log(const std::string&) {}
inline void register_notification(const std::string&) {}
inline void create_role_log(const std::string&, const std::string&) {}
inline void set_log_enabled(bool) {}
inline void turn_on_push(bool) {}
inline void write_push_setting(const std::string&, const std::string&) {}
inline void switch_account() {}
inline void authorize() {}
inline void role_level_log() {}

}  // namespace korin::HostHooks
