#pragma once
// What the UI toolkit needs of the session table and of the subsystems built on it (the
// scene manager, the tutorial, the login controller, the town layers, the tip windows).
// The session fills these slots when it builds its members and empties them when it
// ends; an empty slot means that service does not exist at the moment, and every caller
// then skips it.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/LegacyRecords.hpp"

class KzNode;

struct KzUiServices {
    static KzUiServices& instance();
    // Empties every slot (end of a run; tests start each case clean).
    void reset() { *this = KzUiServices{}; }

    // KzSceneMng:get_current_scene and the scene's id.
    std::function<std::shared_ptr<KzNode>()> current_scene;
    std::function<int()> current_scene_id;

    // The town layers of other subsystems: the map (KzLayerMap), the joystick (KzGamepad)
    // and the HUD (KzLayerUI), with the operations the toolkit calls on them.
    std::function<std::shared_ptr<KzNode>()> make_map_layer;
    std::function<std::shared_ptr<KzNode>()> make_gamepad;
    std::function<std::shared_ptr<KzNode>()> make_layer_ui;
    std::function<void(KzNode& map_layer, bool visible)> set_players_visible;
    std::function<void(KzNode& layer_ui)> update_exp_progress;
    // Writes the text into the HUD's combat-power label.
    std::function<void(KzNode& layer_ui, const std::string& text)> set_gs_text;
};
