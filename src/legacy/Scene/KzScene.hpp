#pragma once
// The base of the four scene kinds: one engine scene, the id of the scene record shown, the
// scene type that decides whether it counts as a town, and the area-of-interest lock that
// keeps players reported during loading from getting a figure of their own.
#include <any>
#include <functional>
#include <optional>

#include "src/legacy/Misc/KzNode.hpp"

class KzScene : public KzNode {
public:
    using LoadedCallback = std::function<void()>;

    explicit KzScene(std::optional<int> scene_type = std::nullopt);

    // Every kind starts its own loading; `extra` holds what the switch passed after the callback
    // (the battle bundle, the channel login record). The base asserts "please imp this".
    virtual void begin_load(LoadedCallback loaded_callback, std::any extra = {});
    // Builds the screen.
    virtual void config_interface() {}
    // Drops scene timers and layers; must allow a second call in the same change.
    virtual void destroy_scene_data() {}

    virtual int get_scene_id() const { return scene_id_; }
    // scene_type_ when set, else the scene record's scene_type.
    int get_scene_type() const;

    std::optional<int> scene_type_;
    int scene_id_ = 0;
    int scene_index_ = 0;
    bool aoi_lock_ = true;
};
