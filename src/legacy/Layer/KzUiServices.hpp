#pragma once
// The scene on screen, as the scene manager tells it to the UI toolkit and the windows. The
// scene manager fills these slots when it is made; an empty slot means there is no scene
// manager at the moment, and every caller then does without.
#include <functional>
#include <memory>

class KzNode;

struct KzUiServices {
    static KzUiServices& instance();
    // Empties every slot (end of a run; tests start each case clean).
    void reset() { *this = KzUiServices{}; }

    // KzSceneMng:get_current_scene and the scene's id.
    std::function<std::shared_ptr<KzNode>()> current_scene;
    std::function<int()> current_scene_id;
};
