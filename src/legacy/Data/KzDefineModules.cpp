/*
 * Registers a loader for each listed constant module during static initialisation; the file itself
 * is read only when a module is first required.
 */
#include "src/legacy/Data/KzDefineModules.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace KzDefineModules {

const std::vector<std::string>& names() {
    static const std::vector<std::string> list = {"define_ik",   "define_monster", "define_mon_partner",
                                                  "define_item", "define_quest",   "define_store",
                                                  "define_open", "define_destiny", "define_npc"};
    return list;
}

const Constants& require(const std::string& name) {
    return KzDataModule::require<Constants>(name);
}

namespace {
const bool registered = [] {
    for (const auto& name : names()) {
        ModuleRegistry::instance().register_module(KzDataModule::module_name(name), [name]() -> std::any {
            // The stored type must be exactly a shared pointer to const Constants, because
            // KzDataModule::require casts the kept std::any to that type.
            return std::any(std::make_shared<const Constants>(KzIdConst::load_module(name)));
        });
    }
    return true;
}();
}  // namespace

}  // namespace KzDefineModules
