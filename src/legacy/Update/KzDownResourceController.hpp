#pragma once
// The level-gated resource patches: the web service's patch list, refreshed every
// DOWN_RES_CHECK_TIME seconds, and the gate that holds the game until every patch needed
// up to a level is installed. Patches go to the native downloader one at a time, in list
// order; the downloader checks each against its md5 before it installs it and reports back
// through down_progress and down_complete.
//
// A boot member of the session: alive for the whole run. destroy stops the refresh; the
// list stays.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class KzTimer;

class KzDownResourceController : public std::enable_shared_from_this<KzDownResourceController> {
public:
    static constexpr const char* MEMBER = "KzDownResourceController";
    static constexpr double DOWN_RES_CHECK_TIME = 600;  // seconds
    // The wait before the first fetch asks again after a failure, seconds.
    static constexpr double FIRST_RETRY_DELAY = 1;

    using Action = std::function<void()>;
    using Progress = std::function<void(const std::string& file, int percent)>;

    // First fetch of the list for `asker` (the life token of the screen that needs it). A
    // failure is retried FIRST_RETRY_DELAY later while an asker lives or a gate call waits
    // for the list; once none does, the fetch stops before its next request, and the next
    // ask starts it again. Asked again while it runs, nothing more is sent. Once it succeeds
    // the 600 s refresh starts.
    void check_resource_first(std::weak_ptr<const void> asker);
    // Arms the next refresh.
    void check_down_resource();
    bool has_resource_info() const { return has_resuorce_info_; }

    // True when the game may go on now; false when it has to wait for the list or for
    // the patches the player is asked to download.
    bool can_continue_game(int level, Action on_download, Action on_cancel, Action on_complete,
                           Progress on_progress);
    // The town's gate: a download overlay while the patches come; refusing ends the program.
    bool checkresource(int level);

    void down_complete();
    void down_progress(const std::string& file, int percent);
    void destroy();

    // A patch entry's level: a number or numeric text; nothing otherwise.
    static std::optional<int> patch_level(const nlohmann::json& entry);
    // "resource-version-code" as a number; missing, empty or not a number: 0.
    static int installed_level();

    bool has_resuorce_info_ = false;
    nlohmann::json respone_json_;
    nlohmann::json down_resource_list_ = nlohmann::json::array();
    std::string source_path_;
    Action check_callback_;
    std::vector<nlohmann::json> must_down_list_;
    int current_down_index_ = 0;  // 1-based into must_down_list_; 0 while idle
    Action complete_callback_;
    Progress progress_callback_;
    std::shared_ptr<KzTimer> check_down_timer_;

private:
    bool fetching_first_ = false;
    // Numbers the first fetches: a reply or a retry of one that has stopped does nothing.
    int first_round_ = 0;
    std::vector<std::weak_ptr<const void>> first_askers_;
    // Whether anyone still waits for the first fetch's list.
    bool first_wanted();
    // Sends the list request: for the first fetch of round `first_round` (which retries a
    // failure after FIRST_RETRY_DELAY), or for the refresh (0, which re-arms).
    void request_list(int first_round);
    // The next request (of a first fetch or of the refresh) in `delay` seconds.
    void arm_request(double delay, int first_round);
    // Takes a status-200 body; false when it is not a list object with `arr` and `path`.
    bool take_list(const std::string& body);
    void start_download(size_t index);
};

// KzSession.KzDownResourceController; nullptr while the session has none.
std::shared_ptr<KzDownResourceController> kz_down_resource_controller();
