#pragma once
// What the scene controller asks of session members built elsewhere (the dungeon choosers). Each owner fills
// its slots when its module is built; an empty slot does nothing and answers false / nothing.
#include <functional>
#include <memory>

class KzStageChooser;

struct KzSceneSeams {
    static KzSceneSeams& instance();
    void reset() { *this = KzSceneSeams{}; }

    // ---- the dungeon choosers ----
    // KzBattleCopyView titled with the scene's name; KzEliteCopyView of a view type.
    std::function<std::shared_ptr<KzStageChooser>(int scene_id)> make_battle_copy_view;
    std::function<std::shared_ptr<KzStageChooser>(int view_type)> make_elite_copy_view;

    template <class F, class... A>
    static void call(const F& slot, A&&... args) {
        if (slot) slot(std::forward<A>(args)...);
    }
    static bool ask(const std::function<bool()>& slot) { return slot && slot(); }
    static int number(const std::function<int()>& slot) { return slot ? slot() : 0; }
};
