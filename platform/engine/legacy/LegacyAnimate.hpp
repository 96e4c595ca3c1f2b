#pragma once
// The battle's frame animation: a list of LegacyFrames played once at a frame rate, frame i
// from i / rate seconds on, so the action lasts (number of frames) / rate seconds. Each
// frame the time reaches is shown on the target LegacyBattleSprite and then runs its
// function, each exactly once per play and in order, even when one long step passes
// several frames (hit frames must not be skipped). Looping is the engine's RepeatForever
// (or Repeat) around it; slowing is Speed.
//
// The battle keeps its own values on the animation (symbol, config, lastShot, owner); the
// engine never reads them.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/core/BattleAnimate.hpp"
#include "platform/engine/legacy/LegacyFrame.hpp"
#include "platform/engine/shader/ShaderProgram.hpp"

namespace legacy {

class LegacyBattleSprite;

class LegacyAnimate : public engine::IntervalAction {
public:
    // An empty animation (no frames, no rate yet).
    static std::shared_ptr<LegacyAnimate> create();
    LegacyAnimate();

    void setFrames(std::vector<std::shared_ptr<LegacyFrame>> frames);
    const std::vector<std::shared_ptr<LegacyFrame>>& getFrames() const { return frames_; }
    // Frames per second; a rate that is not a positive finite number is an assertion.
    void setFrameRate(double framesPerSecond);
    double getFrameRate() const { return frameRate_; }
    // Seconds: frames / rate (0 before a rate is set).
    double getDuration() const { return duration_; }
    // The program the frames are drawn with (nullptr: the battle sprite's own).
    void setShaderProgram(std::shared_ptr<engine::ShaderProgram> program) { program_ = std::move(program); }
    const std::shared_ptr<engine::ShaderProgram>& getShaderProgram() const { return program_; }
    // Index of the frame shown last in this play; -1 before the first.
    int getCurrentFrame() const { return inner_ ? inner_->getCurrentFrame() : -1; }

    engine::ActionPtr clone() const override;
    // The target must be a LegacyBattleSprite and a frame rate must be set (assertions).
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(double t) override;

    // The battle's own values.
    int symbol = 0;
    nlohmann::json config;
    std::function<void()> lastShot;
    std::weak_ptr<void> owner;

private:
    void showFrame(int index);

    std::vector<std::shared_ptr<LegacyFrame>> frames_;
    double frameRate_ = 0;
    std::shared_ptr<engine::ShaderProgram> program_;
    LegacyBattleSprite* sprite_ = nullptr;
    // Delivers each reached frame index once; rebuilt at every start.
    std::shared_ptr<korin::BattleAnimate> inner_;
};

}  // namespace legacy
