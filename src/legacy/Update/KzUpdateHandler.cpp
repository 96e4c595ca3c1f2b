/*
 * Maps an installed version id to a function that loads the listed modules again. build_table
 * turns each row of handler_rows into an entry of g_update_func, at start-up and again whenever
 * this module loads. A handler passes its paths one by one to reloader(), which by default goes to
 * ModuleRegistry.
 */
#include "src/legacy/Update/KzUpdateHandler.hpp"

#include <utility>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const utility::Trace log_handler("[KzUpdateHandler]");

// Version id -> modules loaded again, in order.
const std::vector<std::pair<std::string, std::vector<std::string>>>& handler_rows() {
    // No row may name this module: its load runs build_table, which would clear the table while a
    // handler stored in it is still running. The empty row 1.0.35 gives a handler that does
    // nothing.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> rows{
        {"1.0.35", {}},
        {"1.0.40",
         {"Activity/KzActivityController", "VipTreasure/KzVipTreasureController", "Friend/KzFriendView",
          "Friend/KzAddDialog", "Friend/KzFriendController", "Misc/KzChatText", "Misc/KzTipsView"}},
        {"1.0.42", {"Login/KzLoginController"}},
    };
    return rows;
}

void default_reload(const std::string& path) {
    auto& registry = ModuleRegistry::instance();
    const std::string name = ModuleRegistry::module_name(path);
    if (!registry.has_module(name)) {
        log_handler("no module " + path + " to load again");
        return;
    }
    registry.reload(name);
}

void build_table() {
    auto& table = g_update_func();
    table.clear();
    for (const auto& [id, modules] : handler_rows()) {
        // reloader() is asked when the handler runs, so a function set there later also serves
        // handlers already built.
        table[id] = [modules = modules] {
            for (const auto& path : modules) KzUpdateHandler::reloader()(path);
        };
    }
}

}  // namespace

// The local static is built on first use, so build_at_start can fill it whatever order static
// objects start in.
std::map<std::string, KzUpdateFunc>& g_update_func() {
    static std::map<std::string, KzUpdateFunc> table;
    return table;
}

namespace KzUpdateHandler {

std::vector<std::string> modules_of(const std::string& version_id) {
    for (const auto& [id, modules] : handler_rows())
        if (id == version_id) return modules;
    return {};
}

std::function<void(const std::string& path)>& reloader() {
    static std::function<void(const std::string&)> reload = default_reload;
    return reload;
}

}  // namespace KzUpdateHandler

namespace {
// The table is there from the start; loading the module builds it anew.
struct BuildAtStart {
    BuildAtStart() { build_table(); }
} build_at_start;
}  // namespace

static KzModuleRegistrar registrar(KzUpdateHandler::MODULE, [] {
    build_table();
    return std::any{};
});
