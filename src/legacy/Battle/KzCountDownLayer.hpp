#pragma once
// The full-screen count of three, two, one and a start picture shown before a battle's
// first wave. It claims every touch while shown, so nothing beneath it is touched, and
// counts on a repeating 0.5 s timer of the global scheduler (game time, not battle time).
//
// Timing for count N: the timer's first call shows nothing; the k-th later call (k from 1)
// handles countdown_ = N - k + 1, so "3" shows at (N - 2) x 0.5 s, the start picture at
// N x 0.5 s and the end callback runs at (N + 1) x 0.5 s.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzSprite;
class KzTimer;

class KzCountDownLayer : public KzLayer {
public:
    // Builds the overlay and starts counting at once. Without an end callback the layer
    // removes itself at the end; a user that passes its own removes the layer itself.
    explicit KzCountDownLayer(int count = 3, std::function<void()> end_callback = {});
    ~KzCountDownLayer() override;

    static std::shared_ptr<KzCountDownLayer> create(int count = 3, std::function<void()> end_callback = {});

    void set_end_callback(std::function<void()> callback);
    // Stops the 0.5 s timer; nothing when stopped already.
    void delete_timer();
    // Stops the timer, then leaves the parent.
    void remove_from_parent();

    bool on_touch_begin(double x, double y);
    void on_touch_move(double x, double y);
    void on_touch_end(double x, double y);

    // The frame shown for a count value; empty for values that keep the current picture.
    static std::string frame_for(int countdown);

    int countdown_ = 3;
    std::shared_ptr<KzNode> time_value_;
    std::shared_ptr<KzSprite> num_sprite_;
    std::function<void()> end_callback_;
    std::shared_ptr<KzTimer> countdown_timer_;

private:
    void on_tick();

    bool first_call_done_ = false;
};
