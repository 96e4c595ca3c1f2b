/*
 * Links the class names in layout records to the C++ controls built for them. creators() holds the
 * table, and register_creators() walks the class list from the data and hands the matching entries
 * to UILayoutMng. The registrar at the end offers that step as a named module.
 */
#include "src/legacy/Battle/KzBattleLayout.hpp"

#include <map>

#include "src/legacy/Battle/KzBattleGamepadButton.hpp"
#include "src/legacy/Battle/KzBattleGamepadWeapon.hpp"
#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"
#include "src/legacy/Battle/KzBattleLayout_EnemyState.hpp"
#include "src/legacy/Battle/KzBattleLayout_FriendState.hpp"
#include "src/legacy/Battle/KzBattleLayout_MyState.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/BattleField/KzBattleDramaConversationBackground.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "src/legacy/Layout/UICreator.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// Keys must match the names in the layout data exactly, as register_creators() looks them up by
// text. The table is built on the first call, so even a caller running during static
// initialisation gets a filled one.
const std::map<std::string, UICreatorFn>& creators() {
    static const std::map<std::string, UICreatorFn> table = {
        {"KzBattleDramaConversationBackground", UICreator::generate<KzBattleDramaConversationBackground>()},
        {"KzBattleGamepadAttack", UICreator::generate<KzBattleGamepadAttack>()},
        {"KzBattleGamepadJump", UICreator::generate<KzBattleGamepadJump>()},
        {"KzBattleGamepadWeapon", UICreator::generate<KzBattleGamepadWeapon>()},
        {"KzBattleGamepadWheel", UICreator::generate<KzBattleGamepadWheel>()},
        {"KzBattleLayout_EnemyState", UICreator::generate<KzBattleLayout_EnemyState>()},
        {"KzBattleLayout_FriendState", UICreator::generate<KzBattleLayout_FriendState>()},
        {"KzBattleLayout_MyState", UICreator::generate<KzBattleLayout_MyState>()},
        {"KzBattleMap", UICreator::generate<KzBattleMap>()},
        {"KzBattleTimer", UICreator::generate<KzBattleTimer>()},
    };
    return table;
}

}  // namespace

namespace KzBattleLayout {

std::vector<std::string> class_names() {
    std::vector<std::string> out;
    // Names come out sorted, as the map orders them.
    for (const auto& [name, creator] : creators()) out.push_back(name);
    return out;
}

void register_creators() {
    // The data decides what is registered: a table entry it does not list is left out, and a
    // listed name without an entry is logged and skipped while the rest go on.
    for (const auto& entry : layout_custom_classes()) {
        auto it = creators().find(entry.class_name);
        if (it == creators().end()) {
            trace("[ERR][KzBattleLayout] no class for the layout class '" + entry.class_name + "'");
            continue;
        }
        // A creator already registered under the name stays in place, so running this again does
        // not register it twice.
        if (!UILayoutMng::has_creator(entry.class_name))
            UILayoutMng::register_creator(entry.class_name, it->second);
    }
}

}  // namespace KzBattleLayout

// The module's result is empty because its work is the registration itself.
static KzModuleRegistrar registrar("legacy.Battle.KzBattleLayout", [] {
    KzBattleLayout::register_creators();
    return std::any{};
});
