#pragma once
// The old engine interface's one-call adapters over engine facilities: node shader,
// action shorthands, scheduler defaults, the audio engine's music names, the two-argument
// arc tangent, and the native display classes under their game-layer names.
#include <functional>
#include <memory>

#include "platform/engine/core/Action.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/View.hpp"
#include "platform/engine/legacy/LegacyAnimate.hpp"
#include "platform/engine/legacy/LegacyBattleSprite.hpp"
#include "platform/engine/legacy/LegacyFrame.hpp"
#include "platform/engine/legacy/LegacyScrollView.hpp"

namespace engine {
class Animation;
class Node;
class ShaderProgram;
}  // namespace engine

using KzBattleSprite = legacy::LegacyBattleSprite;
using KzAnimate = legacy::LegacyAnimate;
using KzFrame = legacy::LegacyFrame;
using LegacyScrollView = legacy::LegacyScrollView;

// Sets the program on a node kind that draws with one; other nodes are left as they are.
void setNodeShader(engine::Node& node, std::shared_ptr<engine::ShaderProgram> program);

// The engine's frame animation over the animation (further arguments of the old form
// are ignored).
engine::FiniteActionPtr makeAnimate(std::shared_ptr<engine::Animation> animation);
engine::FiniteActionPtr makeSequenceOfTwo(engine::FiniteActionPtr first, engine::FiniteActionPtr second);
engine::FiniteActionPtr makeSpawnOfTwo(engine::FiniteActionPtr first, engine::FiniteActionPtr second);
engine::ActionPtr copyAction(const engine::ActionPtr& action);

// A repeating entry on the director's scheduler: every frame and running unless told
// otherwise. Answers the entry id.
int scheduleScriptFunc(std::function<void(double dt)> fn, double interval = 0, bool paused = false);
// Without an id -1 is passed, which names no entry.
void unscheduleScriptEntry(int id = -1);

// The background-music channel of the audio engine.
double getBackgroundMusicVolume();
void setBackgroundMusicVolume(double volume);
void playBackgroundMusic(const std::string& path, bool loop = false);
void stopBackgroundMusic();
void pauseBackgroundMusic();
void resumeBackgroundMusic();

namespace legacy_math {
// y first, then x.
double atan2(double y, double x);
}  // namespace legacy_math

// The engine's resolution policies and projection modes under their old names.
inline constexpr engine::ResolutionPolicy kResolutionExactFit = engine::ResolutionPolicy::EXACT_FIT;
inline constexpr engine::ResolutionPolicy kResolutionNoBorder = engine::ResolutionPolicy::NO_BORDER;
inline constexpr engine::ResolutionPolicy kResolutionShowAll = engine::ResolutionPolicy::SHOW_ALL;
inline constexpr engine::ResolutionPolicy kResolutionFixedHeight = engine::ResolutionPolicy::FIXED_HEIGHT;
inline constexpr engine::ResolutionPolicy kResolutionFixedWidth = engine::ResolutionPolicy::FIXED_WIDTH;
inline constexpr engine::ResolutionPolicy kResolutionUnKnown = engine::ResolutionPolicy::UNKNOWN;
inline constexpr engine::Projection kProjection2D = engine::Projection::_2D;
inline constexpr engine::Projection kProjection3D = engine::Projection::_3D;
inline constexpr engine::Projection kProjectionCustom = engine::Projection::CUSTOM;
inline constexpr engine::Projection kProjectionDefault = engine::Projection::DEFAULT;
