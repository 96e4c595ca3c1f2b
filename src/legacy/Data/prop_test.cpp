/*
 * Loads the parameters of the test command and writes a row out as the command's text.
 */
#include "src/legacy/Data/prop_test.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropTest> reg("prop_test", {}, [](const KzDataRecord& doc) {
    return KzPropTest::parse(doc, [](const KzDataRecord& r, int64_t) {
        KzPropTestRow t;
        t.ID = r.require_int("ID");
        t.Enable = r.require_int("Enable");
        t.Gold = r.require_int("Gold");
        t.Silver = r.require_int("Silver");
        t.Level = r.require_int("Level");
        t.EquipLevel = r.require_int("EquipLevel");
        t.StoneLevel = r.require_int("StoneLevel");
        t.StoveLevel = r.require_int("StoveLevel");
        t.SkillLevel = r.require_int("SkillLevel");
        return t;
    });
});

}  // namespace

const KzPropTest& propTest() {
    return KzDataModule::require<KzPropTest>("prop_test");
}

std::optional<std::string> KzPropTestRow::command() const {
    // Every value other than 1 withholds the command, not just 0.
    if (Enable != 1) return std::nullopt;
    std::string text = "/test";
    // The order of this list is the order of the command's arguments, so it must not be
    // rearranged. Gold 5, Silver 6 and 1 for the rest give "/test 5 6 1 1 1 1 1".
    for (int64_t v : {Gold, Silver, Level, EquipLevel, StoneLevel, StoveLevel, SkillLevel})
        text += " " + std::to_string(v);
    return text;
}
