/*
 * Builds the launch scene's view from the layout record whose id doubles as the scene's name, if
 * one results.
 */
#include "src/scene/UpdateScene.hpp"

#include "src/korin/display/ui.hpp"

namespace korin {

void UpdateScene::registerClass() {
    static bool done = false;
    if (done) return;
    done = true;
    display::ui::class_<UpdateScene>("UpdateScene", "UIScene");
}

void UpdateScene::onCreate() {
    name = ID;
    view = display::ui::new_(ID);
    if (view) addChild(view);
}

}  // namespace korin
