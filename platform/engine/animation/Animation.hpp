#pragma once
// A frame animation: sprite frames, each shown for its delay units x the delay per unit
// (seconds), played `loops` times in a row. An Animate action plays it on a sprite.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrame.hpp"

namespace engine {

class Animation {
public:
    struct Frame {
        std::shared_ptr<SpriteFrame> spriteFrame;
        double delayUnits = 1;
    };

    static std::shared_ptr<Animation> create();
    // Every frame one unit long.
    static std::shared_ptr<Animation> createWithSpriteFrames(
        const std::vector<std::shared_ptr<SpriteFrame>>& frames, double delayPerUnit, unsigned loops = 1);

    // A null frame or a negative or non-finite delay is an assertion.
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, double delayUnits = 1);
    // From the sprite-frame cache; false (nothing added) when the cache lacks the name.
    bool addSpriteFrameWithName(const std::string& name, double delayUnits = 1);
    // The whole picture as one frame; false when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& file, double delayUnits = 1);

    const std::vector<Frame>& getFrames() const { return frames_; }
    // Seconds per delay unit; negative or non-finite is an assertion.
    void setDelayPerUnit(double seconds);
    double getDelayPerUnit() const { return delayPerUnit_; }
    // At least 1 (0 is an assertion).
    void setLoops(unsigned loops);
    unsigned getLoops() const { return loops_; }
    // Whether the sprite gets its earlier frame back when the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    double getTotalDelayUnits() const { return totalUnits_; }
    // One loop, in seconds.
    double getDuration() const { return totalUnits_ * delayPerUnit_; }

private:
    std::vector<Frame> frames_;
    double delayPerUnit_ = 0;
    double totalUnits_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
