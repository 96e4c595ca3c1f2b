#pragma once
// One frame of a battle clip: the named sprite frame, shown with its centre at (x, y) of
// the battle sprite's own space and turned by `rotation` degrees, and an optional function
// that runs (without arguments) each time the frame is shown (hit frames, sounds, shakes).
// The sprite frame is looked up in the frame cache when the frame is first shown, so a clip
// may be built before its sheet has loaded; the answer is kept until the cache changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/cache/SpriteFrame.hpp"

namespace legacy {

class LegacyFrame {
public:
    static std::shared_ptr<LegacyFrame> create(const std::string& frameName, double x, double y,
                                               double rotation = 0, std::function<void()> callback = nullptr);

    const std::string& getFrameName() const { return frameName_; }
    const engine::Vec2& getOffset() const { return offset_; }
    double getRotation() const { return rotation_; }
    const std::function<void()>& getCallback() const { return callback_; }
    // nullptr while the frame cache lacks the name (one "[ERR]" log line per missing name in
    // the program's life, however many clips and fighters show it).
    std::shared_ptr<engine::SpriteFrame> findSpriteFrame() const;

private:
    std::string frameName_;
    engine::Vec2 offset_;
    double rotation_ = 0;
    std::function<void()> callback_;
    mutable std::shared_ptr<engine::SpriteFrame> found_;
    mutable uint64_t foundGeneration_ = 0;
    mutable bool looked_ = false;
};

}  // namespace legacy
