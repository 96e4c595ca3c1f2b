#pragma once
// The running game's update poll: every UPDATE_CHECK_TIME seconds (never on iOS) the web
// service is asked whether a newer package forces a full update or a list of updates waits
// for the native downloader. The downloader checks every entry against its md5 before it
// installs it and then calls update_activity_version, which runs the handlers of the held
// list (reload_update_script) and arms the poll again.
//
// A boot member of the session: alive for the whole run. At most one poll is pending.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class KzTimer;

class KzUpdateController : public std::enable_shared_from_this<KzUpdateController> {
public:
    static constexpr const char* MEMBER = "KzUpdateController";
    static constexpr double UPDATE_CHECK_TIME = 30;  // seconds

    // Arms one poll, UPDATE_CHECK_TIME ahead (replacing a pending one); nothing on iOS.
    void check_activity_update();
    // Loads the handler module again, then runs the handlers of the held list in order.
    void reload_update_script();
    // Cancels the pending poll.
    void destroy();

    // The last list handed to the downloader.
    std::optional<nlohmann::json> hotupdate_down_list_;
    std::shared_ptr<KzTimer> check_update_timer_;

private:
    void poll();
    void on_reply(int status, const std::string& body);
    void force_update();
};

// KzSession.KzUpdateController; nullptr while the session has none.
std::shared_ptr<KzUpdateController> kz_update_controller();
