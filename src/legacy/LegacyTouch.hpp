#pragma once
// The old engine interface's layer touch callbacks: one touch listener per layer and a
// per-layer touch flag (true, false or never set). A never-set flag takes touches; only
// an explicit false refuses them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Node;
class TouchListener;
}  // namespace engine

inline constexpr const char* PHASE_BEGAN = "began";
inline constexpr const char* PHASE_MOVED = "moved";
inline constexpr const char* PHASE_ENDED = "ended";
inline constexpr const char* PHASE_CANCELLED = "cancelled";

// (phase, world x, world y, touch id). The answer counts only for "began": true claims
// the touch.
using LegacyTouchCallback = std::function<bool(const std::string& phase, double x, double y, int id)>;

// Replaces the layer's listener by one calling `callback`; an empty callback leaves the
// layer without one. multi, priority and swallow are ignored: claimed touches are always
// swallowed and layers are ordered by the scene graph. The record does not keep the
// layer alive.
void registerLayerTouchHandler(const std::shared_ptr<engine::Node>& layer, LegacyTouchCallback callback,
                               bool multi = false, int priority = 0, bool swallow = true);
void setLayerTouchEnabled(const std::shared_ptr<engine::Node>& layer, bool flag);
// The stored flag; nothing when it was never set.
std::optional<bool> getLayerTouchEnabled(const engine::Node* layer);
// The layer's current listener (nullptr when it has none).
std::shared_ptr<engine::TouchListener> getLayerTouchListener(const engine::Node* layer);
