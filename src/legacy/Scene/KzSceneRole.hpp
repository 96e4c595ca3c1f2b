#pragma once
// The role scene kind: the placeholder record and the top layer; the role list itself is added
// by `contents` (the login subsystem fills it), which gets the loaded callback to call.
#include <functional>

#include "src/legacy/Scene/KzScene.hpp"

class KzSceneRole : public KzScene {
public:
    explicit KzSceneRole(std::optional<int> scene_type = std::nullopt);
    void begin_load(LoadedCallback loaded_callback, std::any extra = {}) override;
    void config_interface() override;
    void destroy_scene_data() override;

    static std::function<void(KzSceneRole&, const LoadedCallback&)>& contents();
    static std::function<void(KzSceneRole&)>& on_destroy_data();
};
