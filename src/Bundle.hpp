#pragma once
// The scene bundle: the launch scene under the id "update".
#include "src/korin/ClassRegistry.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/scene/UpdateScene.hpp"

namespace entry {

inline void Bundle() {
    korin::UpdateScene::registerClass();
    korin::Korin::instance().bindScene(korin::ClassRegistry::instance().find("UpdateScene"),
                                       korin::UpdateScene::ID);
}

}  // namespace entry
