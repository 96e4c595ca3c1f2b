#pragma once
// How the attribute records and the character registry reach the session's other members:
// set_val runs the callbacks of the session's KzDispacher for the own character that the
// session's KzPlayerMng knows, and both ask the stage about the scene on screen. The session
// fills these links when it makes its per-login members and clears them when it ends; while a
// link is empty the records run no callback and the registry sees no scene.
#include <memory>

#include "src/legacy/Player/KzWorldStage.hpp"

class KzDispacher;
class KzPlayerMng;

struct KzWorldLinks {
    std::weak_ptr<KzDispacher> dispacher;
    std::weak_ptr<KzPlayerMng> player_mng;
    std::shared_ptr<KzWorldStage> stage;

    // The links of the running session.
    static KzWorldLinks& session();
    // The installed stage, or one that answers "no scene".
    static KzWorldStage& current_stage();
};
