#pragma once
// The search countdown of the matching screen: a number that shows its start value at once
// and drops by one each second. At the first tick after it has shown 0 the timer stops and
// the end action runs in place of a further step (without one the layer removes itself), so
// a start of 30 runs 30 to 0 over 30 s and ends at 31 s.
#include <functional>
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzLabelTTF;
class KzTimer;

class KzPVPMatchTimeLayer : public KzLayer {
public:
    static std::shared_ptr<KzPVPMatchTimeLayer> create(int count = 3, std::function<void()> end_callback = {});
    ~KzPVPMatchTimeLayer() override;

    // Stops the timer, then leaves the parent.
    void remove_from_parent();

    int countdown_ = 3;
    std::function<void()> end_callback_;
    std::shared_ptr<KzTimer> countdown_timer_;
    std::shared_ptr<KzLabelTTF> label_;

private:
    KzPVPMatchTimeLayer() = default;
    void start(int count);
    void tick();
    void stop_timer();
};
