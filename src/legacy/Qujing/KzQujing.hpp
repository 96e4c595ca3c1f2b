#pragma once
// One caravan's picture on the escort road: its envoy's portrait on a button, placed by the
// share of its escort behind it and moving to the end of the road over the time left; the
// owner's name under it. On arrival it calls its arrival callback (the map removes it).
#include <functional>
#include <memory>

#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"

class KzButton;
class KzLabelTTF;

class KzQujing : public KzNode {
public:
    // Eight lanes 65 units apart, the lowest 20 units up; the run ends 80 units short of the
    // road's end.
    static constexpr int LANES = 8;
    static constexpr double LANE_STEP = 65, LANE_BOTTOM = 20, END_SHORT = 80;

    struct Place {
        double x = 0, y = 0;
        double end_x = 0;
        double seconds = 0;  // to the end
    };
    // Where a caravan stands at `now` on a road `distance` long, in design units (y before
    // the resolution factor) and the time its run to the end takes.
    static Place place(const KzQujingNode& node, double distance, int64_t now);

    KzQujing(const KzQujingNode& node, std::function<void(int64_t pid)> on_tap,
             std::function<void(int64_t pid)> on_arrive);

    void set_node(const KzQujingNode& node);
    void set_distance(double distance) { distance_ = distance; }
    void refresh_pos();

    KzQujingNode node_;
    double distance_ = 0;
    std::shared_ptr<KzButton> btn_;
    std::shared_ptr<KzLabelTTF> name_ttf_;

private:
    std::function<void(int64_t)> on_arrive_;
};
