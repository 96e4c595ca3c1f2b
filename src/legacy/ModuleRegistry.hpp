#pragma once
// The game layer's modules by name. Each module registers a load function under its
// module name ("legacy.Core.KzTask"); the first require runs it and keeps its result,
// every later require answers the kept result; reload runs it again.
//
// Loaders register themselves from their own .cpp through KzModuleRegistrar, so a
// program must link the whole of kz_legacy for every module to be present.
#include <any>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class ModuleRegistry {
public:
    using Loader = std::function<std::any()>;

    static ModuleRegistry& instance();

    // A later registration of the same name replaces the loader (its kept result stays).
    void register_module(const std::string& name, Loader loader);
    bool has_module(const std::string& name) const { return loaders_.count(name) != 0; }
    bool is_loaded(const std::string& name) const { return results_.count(name) != 0; }

    // Loads once and answers the result. An unknown module, or a module required again
    // while it is still loading, throws std::runtime_error; a loader's own error passes
    // through uncaught (and the module stays unloaded).
    const std::any& require(const std::string& name);
    // Runs the module again and keeps the new result.
    const std::any& reload(const std::string& name);
    // Requires each name in order.
    void load_sequence(const std::vector<std::string>& names);

    // Forgets every kept result (tests start each case unloaded); loaders stay.
    void forget_results() { results_.clear(); }

    // "Core/KzTask" -> "legacy.Core.KzTask".
    static std::string module_name(std::string_view path);

private:
    ModuleRegistry() = default;
    const std::any& run(const std::string& name);

    std::map<std::string, Loader> loaders_;
    std::map<std::string, std::any> results_;
    std::set<std::string> loading_;
};

// Loads the game-layer module at the slash-separated path and answers its result.
const std::any& require_ex(std::string_view path);

// Registers a module at static-initialisation time:
//   static KzModuleRegistrar reg("legacy.Timer.KzTimerMng", [] { return std::any{}; });
struct KzModuleRegistrar {
    KzModuleRegistrar(const std::string& name, ModuleRegistry::Loader loader) {
        ModuleRegistry::instance().register_module(name, std::move(loader));
    }
};
