/*
 * Builds the unlock table from its data document, one checked row per member, and files the
 * builder under a module name through which the accessors fetch the result. Lookups by key go
 * through that same table.
 */
#include "src/legacy/NewGuide/prop_system_open.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

constexpr const char* kModule = "legacy.NewGuide.prop_system_open";

std::shared_ptr<const KzPropSystemOpen> build(const KzDataRecord& document) {
    auto table = std::make_shared<KzPropSystemOpen>();
    document.require_object();
    document.for_each_member([&](const std::string& key, const KzDataRecord& r) {
        KzSystemOpenRow row;
        row.key = key;
        row.openType = r.require_string("openType");
        // A misspelt type is reported on its own field here; otherwise all four is_ tests would be
        // false for the row.
        if (!row.is_level() && !row.is_quest() && !row.is_questaccept() && !row.is_newcreaterole())
            r.field("openType").fail("must be \"level\", \"quest\", \"questaccept\" or \"newcreaterole\"");
        row.value = r.optional_int("value");
        // Tests presence, not size: a value of 0 is accepted, and only a newcreaterole row may
        // come without one.
        if (!row.is_newcreaterole() && !row.value) r.fail("a \"" + row.openType + "\" row needs its value");
        row.desc = r.optional_string("desc").value_or("");
        row.guideView = r.optional_string("guideView").value_or("");
        // Without the member guideFlag stays a null json, which differs from a stored false or 0.
        if (r.has("guideFlag")) row.guideFlag = r.field("guideFlag").json();
        row.guideType = static_cast<int>(r.optional_int("guideType").value_or(0));
        row.parent = r.optional_string("parent").value_or("");
        table->emplace(key, std::move(row));
    });
    return table;
}

const KzDataModuleRegistrar<KzPropSystemOpen> reg(kModule, {}, build);

}  // namespace

const KzPropSystemOpen& propSystemOpen() {
    return KzDataModule::require<KzPropSystemOpen>(kModule);
}

const KzSystemOpenRow* system_open_row(const std::string& key) {
    const auto& table = propSystemOpen();
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}
