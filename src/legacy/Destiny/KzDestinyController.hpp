#pragma once
// The fate orbs' requests and server messages, a per-login member of the session. Every
// message updates the model (KzDestinyMng) first and touches the star chart only while it is
// open. A one-key gaze is applied at once and then replayed on the chart, one result every
// 0.06 s. The last move sent is remembered: its reply names only the resulting orb, so the
// source and the destination to clear come from the remembered move.
#include <cstdint>
#include <memory>
#include <vector>

namespace korin {
class Packet;
}
class KzDestinyView;
class KzTimer;
class KzCoolDownTimer;

class KzDestinyController {
public:
    static constexpr const char* MEMBER = "KzDestinyController";
    // Seconds between two results of a one-key gaze's replay.
    static constexpr double GAZE_REPLAY_INTERVAL = 0.06;

    void send_destiny_info();
    void send_destiny_equip_info(int64_t partner_id);
    void send_destiny_gaze_star();
    void send_destiny_onekey_gazestar();
    void send_destiny_onekey_merge();
    void send_destiny_gold_stage();
    // Remembers the four values as the move whose reply comes next.
    void send_destiny_move(int type, int src, int dst, int64_t partner_id);

    void on_destiny_info(korin::Packet& packet);
    void on_destiny_equip_info(korin::Packet& packet);
    void on_destiny_gaze_star(korin::Packet& packet);
    void on_destiny_gaze_star_result_new(korin::Packet& packet);
    void on_destiny_onekey_gaze_end(korin::Packet& packet);
    void on_destiny_move(korin::Packet& packet);
    void on_destiny_onekey_merge(korin::Packet& packet);
    void on_destiny_gold_stage(korin::Packet& packet);

    // Makes and shows the star chart; the first opening of a login asks for the orb bag.
    void open_destiny();
    void close_destiny();
    void destroy();
    void release();
    // The lucky-star count-down on the chart (seconds left).
    void create_luckystar_cooldown(int64_t seconds);

    std::shared_ptr<KzDestinyView> destiny_view_;
    int move_type_ = 0, move_src_index_ = 0, move_dst_index_ = 0;
    int64_t move_partner_id_ = 0;
    std::shared_ptr<KzTimer> gaze_timer_;
    std::shared_ptr<KzCoolDownTimer> lucky_star_timer_;

private:
    struct GazeEntry {
        int stage = 0;
        int64_t id = 0;
        int64_t index = 0;
    };
    // One gaze result applied to the model; false when the bag refused its orb.
    bool apply_gaze(const GazeEntry& entry);
    // One gaze result shown on the open chart.
    void show_gaze(const GazeEntry& entry);
    void stop_replay();
};

// KzSession.KzDestinyController; nullptr while the session has none.
std::shared_ptr<KzDestinyController> kz_destiny_controller();
