#pragma once
// The table of installed-update handlers: script version id -> what to load again once
// the native side has installed that version. An update brings data and resources only;
// loading a module again runs its load function anew, which reads its data files again
// (the installed files in the writable folder come first on the search path).
#include <functional>
#include <map>
#include <string>
#include <vector>

using KzUpdateFunc = std::function<void()>;

// The handler table, rebuilt whenever the module "Update/KzUpdateHandler" loads.
std::map<std::string, KzUpdateFunc>& g_update_func();

namespace KzUpdateHandler {

inline constexpr const char* MODULE = "legacy.Update.KzUpdateHandler";

// The module paths a version's handler loads again, in order (empty for an id without
// modules or without a handler).
std::vector<std::string> modules_of(const std::string& version_id);

// How one module path is loaded again. The default reloads a registered module and logs
// one line for a path no module is registered under; tests replace it.
std::function<void(const std::string& path)>& reloader();

}  // namespace KzUpdateHandler
