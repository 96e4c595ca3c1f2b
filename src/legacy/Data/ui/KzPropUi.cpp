/*
 * Checks the position tables of the windows and shares them as editable JSON. The module list is
 * registered at start, a screen's table only when table() first asks for it. The registered
 * wrappers are const, but the pointer inside leads to mutable data.
 */
#include "src/legacy/Data/ui/KzPropUi.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const char* const OPTIONAL_NUMBERS[] = {"width", "height", "color_id", "dx", "dy"};

std::shared_ptr<const KzPropUiTable> build_table(const KzDataRecord& doc) {
    doc.require_object();
    doc.for_each_member([](const std::string&, const KzDataRecord& entry) {
        entry.require_object();
        entry.require_number("x");
        entry.require_number("y");
        // An entry without "width" passes, but one that has it must hold a number there.
        for (const char* key : OPTIONAL_NUMBERS)
            if (entry.has(key)) entry.field(key).as_number();
    });
    // The table gets a JSON object of its own, so later edits do not depend on the parsed
    // document.
    return std::make_shared<const KzPropUiTable>(KzPropUiTable{std::make_shared<nlohmann::json>(doc.json())});
}

const KzDataModuleRegistrar<KzPropUiMap> reg_map("ui/prop_ui_map", {}, [](const KzDataRecord& doc) {
    return std::make_shared<const KzPropUiMap>(
        KzPropUiMap{std::make_shared<std::vector<std::string>>(doc.require_string_list("modules"))});
});

}  // namespace

namespace KzPropUi {

std::string module_of(const std::string& screen) {
    return "ui/prop_ui_" + screen;
}

const std::shared_ptr<std::vector<std::string>>& map() {
    return KzDataModule::require<KzPropUiMap>("ui/prop_ui_map").modules;
}

const std::shared_ptr<nlohmann::json>& table(const std::string& screen) {
    const std::string name = module_of(screen);
    // Keeps a second request for the same screen from registering its module again.
    if (!ModuleRegistry::instance().has_module(KzDataModule::module_name(name)))
        KzDataModule::register_module<KzPropUiTable>(name, {}, build_table);
    return KzDataModule::require<KzPropUiTable>(name).table;
}

}  // namespace KzPropUi
