#pragma once
// The escort mode of one login: the escort map and its one-second clock, the escort requests
// (state, redraw of the envoy, start, leaving the map, buying a robbery), the caravan messages
// that keep the road up to date, and robbing a caravan through the robbery stage, whose result
// it shows in the box whose OK leaves the stage.
#include <cstdint>
#include <memory>

namespace korin {
class Packet;
}
class KzQujingView;
class KzTimer;

class KzQujingController {
public:
    static constexpr const char* MEMBER = "KzQujingController";
    static constexpr const char* ROAD_SHEET = "scenes/qu_jing.plist";
    static constexpr const char* ROAD_PICTURE = "scenes/qu_jing.jpg";
    static constexpr const char* SHEET = "qujing/qujing2.plist";
    static constexpr const char* PICTURE = "qujing/qujing2.jpg";

    // Behind the wait overlay: both sheets, then the state request and the map.
    void open_qujing();
    // The map once both sheets are loaded.
    void show_qujing_view();
    void close_qujing();
    // (Re)starts the one-second clock; with no map open it stops at its next tick.
    void start_timer();
    void stop_timer();
    void tick();

    void sent_get_qujing_info();
    void sent_qujing_exit();
    void sent_qujing_stage();
    void sent_qujing_do();
    // Sets out to rob the caravan of the player: refused in a team the stage does not allow.
    void sent_qujing_dajie(int64_t pid);
    void sent_qujing_times(int kind);

    void on_get_qujing_info(korin::Packet& packet);
    void on_qujing_all_node(korin::Packet& packet);
    void on_qujing_update_node(korin::Packet& packet);
    void on_qujing_stage(korin::Packet& packet);
    void on_qujing_do(korin::Packet& packet);
    void on_qujing_dajie_result(korin::Packet& packet);

    void release();
    void destroy();

    std::shared_ptr<KzQujingView> qujing_view_;
    std::shared_ptr<KzTimer> timer_;
    int64_t target_pid_ = 0;
    int64_t target_sn_ = 0;

private:
    int sheets_loading_ = 0;
};

// KzSession.KzQujingController; nullptr while the session has none.
std::shared_ptr<KzQujingController> kz_qujing_controller();
