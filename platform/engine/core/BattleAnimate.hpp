#pragma once
// korin.BattleAnimate: plays a battle model's frame track on a node. The track has
// `frameCount` frames at `frameRate` frames per second (duration = count / rate);
// the callback gets (node, frame index) for every frame the time reaches, each index
// exactly once and in order, even when one long tick passes several frames (hit
// frames and sounds hang on those calls). Frame 0 is delivered at the first step.
// A frame count of 0 is a zero-length action that delivers nothing.
#include <functional>
#include <memory>

#include "platform/engine/core/IntervalAction.hpp"

namespace korin {

class BattleAnimate : public engine::IntervalAction {
public:
    using FrameCallback = std::function<void(engine::Node* node, int frame)>;
    static std::shared_ptr<BattleAnimate> create(int frameCount, double frameRate, FrameCallback onFrame);
    engine::ActionPtr clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(double t) override;
    int getFrameCount() const { return frameCount_; }
    double getFrameRate() const { return frameRate_; }
    // Index of the last frame delivered; -1 before the first.
    int getCurrentFrame() const { return shown_; }

private:
    BattleAnimate(int count, double rate, FrameCallback cb);
    int frameCount_;
    double frameRate_;
    FrameCallback onFrame_;
    int shown_ = -1;
};

}  // namespace korin
