#pragma once
// The login record of the run: which account signs in to which game server. The login scene
// fills it, every later request of the account reads it. The channel token is a credential: it
// travels only inside the role-list and reconnect requests and is never logged or stored.
#include <optional>
#include <string>

class KzLoginModel {
public:
    void set_account(std::string account) { account_ = std::move(account); }
    void set_server_id(std::string id) { server_id_ = std::move(id); }
    void set_server_name(std::string name) { server_name_ = std::move(name); }
    void set_host(std::string host) { host_ = std::move(host); }
    void set_port(std::string port) { port_ = std::move(port); }
    // What a channel login reported (channel type, channel user id, login token).
    void set_channel_login(int channel, std::string uid, std::string token);

    // With the channel SDK the account is rebuilt first as "<server id>:<channel>:<uid>", so a
    // channel user has one account per server; without it the typed name as set.
    const std::string& get_account();

    // "login" + account + server id + suffix: the per-account, per-server store keys.
    std::string login_key(const std::string& suffix = "");

    // Writes "account", "host", "port", "serverName" and "serverId" to the key-value store and
    // flushes it (the login scene does it when the player logs in). The token is not stored.
    void store();

    std::string account_;
    std::string server_id_;
    std::string server_name_;
    std::string host_;
    std::string port_;
    std::optional<int> channel_;  // unset until a channel login
    std::string uid_;
    std::string token_;
};
