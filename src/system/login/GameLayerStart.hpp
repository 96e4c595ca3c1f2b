#pragma once
// The game layer's start, called by the launcher's hand-over. The game layer's boot
// registers its entry (loading the compatibility layer, then legacy_main); until then the
// hand-over only logs that no game layer is there.
#include <functional>

namespace korin {

class GameLayerStart {
public:
    static void set(std::function<void()> start) { slot() = std::move(start); }
    static bool isSet() { return static_cast<bool>(slot()); }
    // Runs the registered start; false (and a log line) when none is registered.
    static bool run();

private:
    static std::function<void()>& slot();
};

}  // namespace korin
