#pragma once
// The load-order module: the one list of the game layer's modules in their load order, the
// boot members of the session table, and the session functions.
//
// Order rules (a module added to the list keeps them): a base class loads before every module
// that derives from it; a module uses at load only what earlier modules defined; within that
// the groups follow the layers of the game (constants, core, texts, data, resources, services,
// UI toolkit, chat, scenes and login, features, network, counters, battle, town characters,
// remaining features).
#include <functional>
#include <string>
#include <vector>

namespace Controller {

inline constexpr const char* MODULE = "legacy.Controller";

// The 342 module paths, as require_ex takes them, in load order.
const std::vector<std::string>& MODULE_ORDER();

// Requires every module of the order, in order. A module that is not filed in the module
// registry stops the load with the registry's error naming it ("module 'legacy.X.Y' not
// found"), as a module that fails while loading does: the later modules and the session
// table are not made, and the start ends on the boot-failure screen (GameLayerStart). A data
// module whose patched copy fails its checks is refused with one "[ERR]" line and loads from
// its packaged copy (KzPatchedCopy.hpp). Then makes the session table's boot members.
void load();
// The same over another list of module paths.
void load(const std::vector<std::string>& order);


// The order's paths whose modules are not filed in the module registry.
std::vector<std::string> missing_modules();

}  // namespace Controller

// What the session functions ask of the features above them (KzUpcall); without an
// installed owner the step is skipped.
// The scene on screen goes before the members: its destroy_scene_data(), then its destroy(),
// each when it has one; both allow a second call. Installed by KzSceneMng.
class KzSceneTeardown {
public:
    virtual ~KzSceneTeardown() = default;
    virtual void destroy_current_scene() = 0;
};
// The game-server and PvP-centre connections at a session's end: reset_connections closes
// each and keeps it for the next login, restart_connections closes each for good (sys_restart)
// and lets it go. Installed at start-up by Network/KzCenterNet.cpp.
class KzSessionConnections {
public:
    virtual ~KzSessionConnections() = default;
    virtual void reset_connections() = 0;
    virtual void restart_connections() = 0;
};
// The retained animations and the cached model action data are forgotten. Installed by the
// module of KzBattleAnimationMng when it loads.
class KzAnimationPurge {
public:
    virtual ~KzAnimationPurge() = default;
    virtual void purge_battle_animations() = 0;
};

// Begins a login session: destroy() on every member that has it, a new STATUS, then the
// per-login members in their order, each replacing the member of the same name.
void create_session();
// Before every scene change: the current scene's data and the scene, release() on every
// member, the model action data cache.
void release_session();
// Ends a login session: status_ false, both connections reset, the current scene and every
// member destroyed, the notification layer destroyed, every timer cancelled, the action data
// cache emptied, a new notification layer. The members stay in the table.
void destroy_session();
// Ends the game layer for good (the program's exit, a relaunch), while the engine and every
// service its objects reach are whole. In order: the session is marked dead; both connections
// are closed, silenced and dropped; every timer of KzTimerMng is cancelled, so nothing fires
// while the layer comes down; the current scene and every member are destroyed and the table
// is emptied (members and STATUS; the filed factories stay); the notification layer goes
// (with it the director's notification node); the cached model action data is forgotten;
// timers started during the teardown are cancelled. Afterwards no global of the game layer
// holds an object, so no destructor at the program's exit reaches another global. A second
// call does nothing more.
void shutdown_session();
