#pragma once
// The login scene kind: the placeholder record, the top layer, and the channel login record it
// was opened with. The login screen's contents are added by `contents` (the login subsystem
// fills it); the server-list refresh and similar scene timers end through `on_destroy_data`.
#include <functional>
#include <optional>

#include "src/legacy/Network/KzNetHooks.hpp"
#include "src/legacy/Scene/KzScene.hpp"

class KzSceneLogin : public KzScene {
public:
    KzSceneLogin();
    // The ignored callback, then an optional<KzChannelAccount> (a channel account switch).
    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    void config_interface() override;
    void destroy_scene_data() override;

    // Filled by the login subsystem: builds the screen on the scene / stops its timers.
    static std::function<void(KzSceneLogin&)>& contents();
    static std::function<void(KzSceneLogin&)>& on_destroy_data();

    std::optional<KzChannelAccount> token_;
    bool configured_ = false;
};
