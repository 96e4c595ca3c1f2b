#pragma once
// How the attribute records and the character registry ask about the scene on screen: the
// scene manager installs the stage; while none is installed the registry sees no scene.
#include <memory>

#include "src/legacy/Player/KzWorldStage.hpp"

struct KzWorldLinks {
    std::shared_ptr<KzWorldStage> stage;

    // The links of the running session.
    static KzWorldLinks& session();
    // The installed stage, or one that answers "no scene".
    static KzWorldStage& current_stage();
};
