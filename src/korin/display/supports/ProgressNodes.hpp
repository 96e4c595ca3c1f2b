#pragma once
// The progress bar's engine nodes. Both carry their percentage as the value that value
// actions (ChangeTo) move, so the toolkit uses them as they are: deriving another value
// interface here would make the engine's one ambiguous and hide it from ChangeTo.
#include "platform/engine/nodes/LoadingBar.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"

namespace korin::display {

using BarNode = engine::LoadingBar;
using TimerNode = engine::ProgressTimer;

}  // namespace korin::display
