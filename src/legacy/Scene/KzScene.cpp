/*
 * Gives the scene kinds an engine scene as their core and a loading step that just asserts, so a
 * kind that loads must override it.
 */
#include "src/legacy/Scene/KzScene.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Scene.hpp"
#include "src/legacy/Data/prop_scenes.hpp"

KzScene::KzScene(std::optional<int> scene_type) : scene_type_(scene_type) { set_core(engine::Scene::create()); }

void KzScene::begin_load(LoadedCallback, std::any) { korin::assertFail("please imp this"); }

int KzScene::get_scene_type() const {
    if (scene_type_) return *scene_type_;
    return static_cast<int>(prop_scenes().get(scene_id_).scene_type);
}
