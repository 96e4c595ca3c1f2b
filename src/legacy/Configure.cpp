/*
 * Keeps the settings as a table of names and texts, which load rebuilds from the picture prefix
 * and the members of the current configuration.
 */
#include "src/legacy/Configure.hpp"

#include "src/config.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> t;
    return t;
}

}  // namespace

namespace Configure {

void load() {
    auto& t = table();
    // Empties the map in place, so a reference from globals() stays good and names gone from the
    // configuration disappear.
    t.clear();
    // The picture prefix follows the host record's resource folder once the record exists.
    t["RESOURCE_PATH"] = LegacyCompat::is_loaded() ? platform().resources_path + "images/" : RESOURCE_PATH;
    // Written after RESOURCE_PATH, so a member of that name would replace it.
    for (const auto& [name, value] : config::current().members()) t[name] = value;
}

const std::map<std::string, std::string>& globals() {
    return table();
}

std::string get(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? std::string() : it->second;
}

}  // namespace Configure

static KzModuleRegistrar registrar(Configure::MODULE, [] {
    Configure::load();
    return std::any{};
});
