#pragma once
// Plain layers in place of the town map, its joystick and the HUD, for tests of the layer
// manager and the windows without a real town: each chosen maker gives an empty KzLayer (the
// others none), and what the layer manager asks of them is reported to the callbacks. The
// stand-ins are installed while the object lives: the map's and joystick's when either is
// chosen, the HUD's when it is.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"

class PlainTownLayers final : public KzTownMapLayers, public KzTownHud {
public:
    struct Made {
        bool map = true, gamepad = true, hud = true;
    };
    PlainTownLayers() : PlainTownLayers(Made{}) {}
    explicit PlainTownLayers(Made made) : made_(made) {
        if (made.map || made.gamepad) map_in_.emplace(static_cast<KzTownMapLayers*>(this));
        if (made.hud) hud_in_.emplace(static_cast<KzTownHud*>(this));
    }

    std::shared_ptr<KzNode> make_map_layer() override { return layer(made_.map); }
    std::shared_ptr<KzNode> make_gamepad() override { return layer(made_.gamepad); }
    std::shared_ptr<KzNode> make_layer_ui() override { return layer(made_.hud); }
    void set_players_visible(KzNode&, bool visible) override {
        if (on_players_visible) on_players_visible(visible);
    }
    void update_exp_progress(KzNode&) override {
        if (on_exp_progress) on_exp_progress();
    }
    void set_gs_text(KzNode&, const std::string& text) override {
        if (on_gs_text) on_gs_text(text);
    }

    std::function<void(bool)> on_players_visible;
    std::function<void()> on_exp_progress;
    std::function<void(const std::string&)> on_gs_text;

private:
    static std::shared_ptr<KzNode> layer(bool made) { return made ? std::make_shared<KzLayer>() : nullptr; }

    Made made_;
    std::optional<KzUpcall<KzTownMapLayers>::Scoped> map_in_;
    std::optional<KzUpcall<KzTownHud>::Scoped> hud_in_;
};
