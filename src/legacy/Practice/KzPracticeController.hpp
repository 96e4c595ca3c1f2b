#pragma once
// Offline practice: the character gathers experience over time up to a cap that grows with the
// VIP level. The server keeps the practice time; the controller opens the practice window,
// counts the time up every second while it is open, draws the experience once ten minutes
// have gathered, and parks a notice when the server reports a full practice time while the
// window is closed.
//
// A per-login member of the session.
#include <memory>
#include <optional>
#include <string>

namespace korin {
class Packet;
}
class KzPracticeView;
class KzTimer;

class KzPracticeController {
public:
    static constexpr const char* MEMBER = "KzPracticeController";
    // Gathered time below this (seconds) cannot be drawn.
    static constexpr int DRAW_SECONDS = 600;

    void open_practice();
    void close_practice();
    void send_practice_time();
    // ST_PRACTICE_TIME (uint practice seconds).
    void on_practice_time(korin::Packet& packet);
    // (Re)starts the one-second ticker from the seconds, at the current level's rate and the
    // current VIP level's cap.
    void create_timer(int sum_time);
    void send_draw_practice_exp();

    // The experience of the practice time at a rate (whole minutes times the rate), and the
    // time as "h:m:s" without leading zeros.
    static int practice_exp(int seconds, int rate);
    static std::string time_text(int seconds);
    // The own character's rate and cap (seconds).
    static int own_rate();
    static int own_cap();

    void destroy();
    void release();

    std::shared_ptr<KzPracticeView> practice_view_;
    std::shared_ptr<KzTimer> timer_;
    std::optional<int> sum_time_;
    // Counted only while the time is known to the open window.
    bool time_known_ = false;

private:
    void tick();
    bool blink_shown_ = true;
    int rate_ = 0, cap_ = 0;
};

// KzSession.KzPracticeController; nullptr while the session has none.
std::shared_ptr<KzPracticeController> kz_practice_controller();
