#pragma once
// The announcement board's controller: fetches the board once a run and opens it by itself
// while the board's version has opened fewer times than the reply's open_num allows (a
// newer version starts the count again). The count is kept in the key-value store under
// "annouce_version" and "annouce_open_num".
//
// A boot member of the session: alive for the whole run.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class KzAnnouceView;

class KzAnnouceController {
public:
    static constexpr const char* MEMBER = "KzAnnouceController";

    // Forgets the reply, reads the stored version and count, then get_announce.
    void init_announce();
    void get_announce();
    void first_open_announce();
    void open_annouceview();
    void close_announceview();
    // A board lives until its button is tapped or its scene ends: every scene change
    // (release) and the end of a login or of the run (destroy) close an open board. The
    // reply stays for the run.
    void release() { close_announceview(); }
    void destroy() { close_announceview(); }

    std::optional<nlohmann::json> annouce_respone_;
    std::string annouce_version_ = "0.0.0";
    std::string annouce_open_num_ = "0";
    std::shared_ptr<KzAnnouceView> announce_view_;

private:
    // A reply takes part only while it is the one asked for last.
    int request_serial_ = 0;
};

// The assist panel's entry: the controller's open_annouceview.
void open_annouceview();

// KzSession.KzAnnouceController; nullptr while the session has none.
std::shared_ptr<KzAnnouceController> kz_annouce_controller();
