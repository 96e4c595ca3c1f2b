#pragma once
// Data modules: one JSON file per module, found through the engine's search paths (patched
// files in the writable content folder first, then the packaged data under src/):
//   "legacy.Data.prop_item", "prop_item", "Data/prop_item"  ->  "legacy/Data/prop_item.json"
//   "layouts/layout_gamepad"                               ->  "legacy/Data/layouts/layout_gamepad.json"
//
// A table module registers itself with the module registry (ModuleRegistry) under its full
// module name, so it is loaded once on first use, answered from the cache after, and loaded
// again only on reload. Loading validates the whole file; any missing or mistyped field is a
// KzDataError naming the file and the field, and the module stays unloaded.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzDataRecord.hpp"
#include "src/legacy/Data/KzDataTable.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/ModuleRegistry.hpp"

class KzDataModule {
public:
    // "prop_item" / "Data/prop_item" / "legacy.Data.prop_item" -> "legacy.Data.prop_item".
    static std::string module_name(std::string_view name);
    // The module's file as a resource name: "legacy/Data/prop_item.json".
    static std::string file_of(std::string_view name);

    // Reads and parses the module's file. A missing file or malformed JSON raises KzDataError
    // naming the file. The answer is the document as it stands (no table validation).
    static nlohmann::json load(std::string_view name);
    // Parses the text of a data file; a syntax fault is a KzDataError naming the file, the
    // line and the column.
    static nlohmann::json parse(const std::string& file, const std::string& text);
    // The same document as load() gives, as the tree table loaders read (KzDataRecord).
    static std::shared_ptr<const korin::JsonTree> read(std::string_view name);
    // The same document as parse() gives, as a tree; the same faults.
    static std::shared_ptr<const korin::JsonTree> read_text(const std::string& file, std::string text);

    // Registers a data module whose loader first requires `dependencies` (module names, in
    // order: the define modules whose constants its keys and cells use), then runs `build`
    // on the module's document. The answer kept by the registry is build's shared pointer.
    // A dependency written "?name" is required only when some module registers it (a define
    // module another part of the game owns); its constants are otherwise empty cells.
    template <class T>
    static void register_module(std::string_view name, std::vector<std::string> dependencies,
                                std::function<std::shared_ptr<const T>(const KzDataRecord& document)> build) {
        const std::string full = module_name(name);
        ModuleRegistry::instance().register_module(
            full, [full, dependencies = std::move(dependencies), build = std::move(build)]() -> std::any {
                for (const auto& dep : dependencies) {
                    const bool optional = !dep.empty() && dep[0] == '?';
                    const std::string dep_name = module_name(optional ? dep.substr(1) : dep);
                    if (optional && !ModuleRegistry::instance().has_module(dep_name)) continue;
                    ModuleRegistry::instance().require(dep_name);
                }
                return std::any(build(KzDataRecord(file_of(full), read(full))));
            });
    }

    // The kept result of a module registered with register_module<T>, loading it on first use.
    template <class T>
    static const T& require(std::string_view name) {
        // The full names of the names asked for this type are kept: a table looked up at
        // every hit builds no text for it. (A map: its texts stay in place while a module
        // being loaded requires another one.)
        thread_local std::map<std::string, std::string, std::less<>> full_names;
        auto it = full_names.find(name);
        if (it == full_names.end()) it = full_names.emplace(std::string(name), module_name(name)).first;
        const std::any& kept = ModuleRegistry::instance().require(it->second);
        return *std::any_cast<const std::shared_ptr<const T>&>(kept);
    }
    // Loads the module again (a patched file replaces the kept result only when it loads).
    template <class T>
    static const T& reload(std::string_view name) {
        const std::any& kept = ModuleRegistry::instance().reload(module_name(name));
        return *std::any_cast<const std::shared_ptr<const T>&>(kept);
    }
};

// Registers a table module at static-initialisation time from the table's own .cpp:
//   static KzDataModuleRegistrar<KzPropItem> reg("prop_item", {"define_ik", "define_item"}, build);
template <class T>
struct KzDataModuleRegistrar {
    KzDataModuleRegistrar(std::string_view name, std::vector<std::string> dependencies,
                          std::function<std::shared_ptr<const T>(const KzDataRecord& document)> build) {
        KzDataModule::register_module<T>(name, std::move(dependencies), std::move(build));
    }
};
