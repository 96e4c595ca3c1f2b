#pragma once
// The highest layer of every scene. It carries the network-wait overlay with its 25 s
// time-out, the quest accept and complete effects, the result messages of daily-mode
// stages, and the alerts and panels that add themselves to it. It takes no touches.
//
// Wait states: idle -> waiting (set_wait: overlay up, locked, time-out running) -> idle
// (remove_wait, or the time-out). Repeated set_wait calls while waiting change nothing.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzLayerWait;
class KzTimer;

// The request to leave the stage being played, which a result alert's OK makes. Installed by
// KzSceneController.
class KzStageExit {
public:
    virtual ~KzStageExit() = default;
    virtual void send_exit_stage() = 0;
};

class KzLayerTop : public KzLayer {
public:
    // Seconds without an answer before the wait gives up.
    static constexpr double WAIT_TIMEOUT = 25;
    static constexpr const char* TIMEOUT_MESSAGE = "网络超时，请重新登录游戏";

    KzLayerTop() = default;
    ~KzLayerTop() override;

    // On time-out: the overlay goes, then the callback runs (without one the automatic
    // reconnection starts), then the floating time-out message shows.
    void set_wait(std::function<void()> timeout_callback = {});
    // Safe without an overlay; always clears the tutorial's UI lock.
    void remove_wait();
    void lock_wait() { wait_lock_ = true; }
    void unlock_wait() { wait_lock_ = false; }
    bool get_wait_lock() const { return wait_lock_; }
    // Cancels a pending time-out and leaves the overlay alone.
    void clear_toplayer();

    void do_accept_quest_effect();
    void do_complete_quest_effect();

    // Result messages that end a daily-mode stage: an OK alert whose OK asks the server to
    // leave the stage. Result 1 is a success.
    void show_athletic_result(int result, int64_t xiuwei, int64_t gold);
    void show_qujing_dajie_result(int result, int64_t gold);
    void show_copy_result(const std::string& text);

    std::shared_ptr<KzLayerWait> wait_layer_;
    bool wait_lock_ = false;
    std::shared_ptr<KzTimer> waitout_timer_;

private:
    void quest_effect(const std::string& prefix);
    void show_result(const std::string& text);
};
