/*
 * Builds the account name and store keys from the login fields held in memory and writes five of
 * those fields to the key-value store.
 */
#include "src/legacy/Login/KzLoginModel.hpp"

#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/LegacyCompat.hpp"

namespace {
engine::UserDefault& store_of() {
    return KzUserDefault ? *KzUserDefault : engine::UserDefault::instance();
}
}  // namespace

void KzLoginModel::set_channel_login(int channel, std::string uid, std::string token) {
    channel_ = channel;
    uid_ = std::move(uid);
    token_ = std::move(token);
}

const std::string& KzLoginModel::get_account() {
    if (platform().has_sdk) {
        // Server "12", channel 3 and uid "u7" give "12:3:u7"; an unset channel leaves its place
        // empty, "12::u7".
        account_ = server_id_ + ":" + (channel_ ? std::to_string(*channel_) : std::string()) + ":" + uid_;
    }
    return account_;
}

std::string KzLoginModel::login_key(const std::string& suffix) {
    // Reads account_ as it stands, without the rebuild, so with the SDK get_account has to run
    // first.
    return "login" + account_ + server_id_ + suffix;
}

void KzLoginModel::store() {
    auto& s = store_of();
    s.setStringForKey("account", account_);
    s.setStringForKey("host", host_);
    s.setStringForKey("port", port_);
    s.setStringForKey("serverName", server_name_);
    s.setStringForKey("serverId", server_id_);
    s.flush();
}
