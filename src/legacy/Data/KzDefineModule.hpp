#pragma once
// Registers one more id-constant module (define_*.json: constant name -> whole number) with
// the module registry, in the same form as the shared define modules (KzDefineModules), so
// tables can name it as a dependency and KzDefineModules::require answers its constants.
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzDefineModules.hpp"

struct KzDefineModuleRegistrar {
    explicit KzDefineModuleRegistrar(std::string_view name) {
        const std::string module = KzDataModule::module_name(name);
        ModuleRegistry::instance().register_module(module, [module]() -> std::any {
            return std::any(
                std::make_shared<const KzDefineModules::Constants>(KzIdConst::load_module(module)));
        });
    }
};
