/*
 * Forwards old-style free functions to the engine's actions, scheduler and audio engine. Nothing
 * is kept here: the scheduler and audio calls fetch the current singleton each time, and the
 * action makers hand their arguments over by move.
 */
#include "src/legacy/LegacyEngine.hpp"

#include <cmath>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scheduler.hpp"

void setNodeShader(engine::Node& node, std::shared_ptr<engine::ShaderProgram> program) {
    node.setGLProgram(std::move(program));
}

engine::FiniteActionPtr makeAnimate(std::shared_ptr<engine::Animation> animation) {
    return engine::Animate::create(std::move(animation));
}

engine::FiniteActionPtr makeSequenceOfTwo(engine::FiniteActionPtr first, engine::FiniteActionPtr second) {
    return engine::Sequence::create({std::move(first), std::move(second)});
}

engine::FiniteActionPtr makeSpawnOfTwo(engine::FiniteActionPtr first, engine::FiniteActionPtr second) {
    return engine::Spawn::create({std::move(first), std::move(second)});
}

engine::ActionPtr copyAction(const engine::ActionPtr& action) {
    // A null action gives null instead of a call through an empty pointer.
    return action ? action->clone() : nullptr;
}

int scheduleScriptFunc(std::function<void(double)> fn, double interval, bool paused) {
    // The id belongs to the scheduler that is the director's at this moment. unscheduleScriptEntry
    // also asks for the current one, so cancel an entry before the director changes schedulers.
    return engine::Director::instance().getScheduler()->schedule(std::move(fn), interval, paused);
}

void unscheduleScriptEntry(int id) {
    engine::Director::instance().getScheduler()->unschedule(id);
}

double getBackgroundMusicVolume() {
    return engine::AudioEngine::instance().getBackgroundMusicVolume();
}
void setBackgroundMusicVolume(double v) {
    engine::AudioEngine::instance().setBackgroundMusicVolume(v);
}
void playBackgroundMusic(const std::string& path, bool loop) {
    engine::AudioEngine::instance().playBackgroundMusic(path, loop);
}
void stopBackgroundMusic() {
    engine::AudioEngine::instance().stopBackgroundMusic();
}
void pauseBackgroundMusic() {
    engine::AudioEngine::instance().pauseBackgroundMusic();
}
void resumeBackgroundMusic() {
    engine::AudioEngine::instance().resumeBackgroundMusic();
}

double legacy_math::atan2(double y, double x) {
    // The std:: prefix is essential: a bare atan2 would find this function and recurse without
    // end. Both signs count, so (1, -1) gives three quarters of pi.
    return std::atan2(y, x);
}
