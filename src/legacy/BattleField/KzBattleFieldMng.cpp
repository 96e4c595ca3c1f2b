/*
 * Finds a maker in two stages: the instance type picks a class name from a fixed table, and the
 * name picks a maker from a map filled at run time.
 */
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"

#include <array>
#include <map>

#include "src/legacy/ModuleRegistry.hpp"

namespace {

// Indexed by instance type; nullptr: no field class for that type.
constexpr std::array<const char*, 13> kClasses{
    "KzBattleFieldForPass",      "",  // SURVIEW
    "KzBattleFieldForDefend",    "KzBattleFieldForAct", "KzBattleFieldForFirst", "KzBattleFieldForAthletics",
    "KzBattleFieldForPVP",       "KzBattleFieldForMoneyTree",
    "",  // WORLD_BOSS
    "KzBattleFieldForDevil",     "KzBattleFieldForQujing", "KzBattleFieldForPK", "KzBattleFieldForBF"};

// The map is created on first use, so it exists whenever the first maker is filed.
std::map<std::string, KzBattleFieldMng::Maker>& makers() {
    static std::map<std::string, KzBattleFieldMng::Maker> m;
    return m;
}

}  // namespace

namespace KzBattleFieldMng {

std::optional<std::string> class_name(int64_t instance_type) {
    // Thirteen entries make 12 the last valid type. Type 10 gives KzBattleFieldForQujing; type 1
    // has an empty name and gives nothing.
    if (instance_type < 0 || instance_type >= static_cast<int64_t>(kClasses.size())) return std::nullopt;
    const std::string name = kClasses[static_cast<size_t>(instance_type)];
    if (name.empty()) return std::nullopt;
    return name;
}

Maker get(int64_t instance_type) {
    auto name = class_name(instance_type);
    if (!name) return {};
    auto it = makers().find(*name);
    // An empty maker throws when called, so callers have to test it first.
    return it == makers().end() ? Maker{} : it->second;
}

// Filing a name again replaces its maker.
void file_class(const std::string& name, Maker maker) { makers()[name] = std::move(maker); }

void remove_class(const std::string& name) { makers().erase(name); }

}  // namespace KzBattleFieldMng

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldMng", [] { return std::any{}; });
