/*
 * Loads the banquet silver table and picks one of its five host or guest columns by banquet level.
 * The parser fills the numbered fields, and silver() and join() turn them into an indexed choice.
 */
#include "src/legacy/Data/prop_gold_peach.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// The row key is ignored; Lv comes from its own column.
KzPropGoldPeachRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropGoldPeachRow g;
    g.Lv = r.require_int("Lv");
    g.Silver_1 = r.require_int("Silver_1");
    g.Silver_2 = r.require_int("Silver_2");
    g.Silver_3 = r.require_int("Silver_3");
    g.Silver_4 = r.require_int("Silver_4");
    g.Silver_5 = r.require_int("Silver_5");
    g.Join_1 = r.require_int("Join_1");
    g.Join_2 = r.require_int("Join_2");
    g.Join_3 = r.require_int("Join_3");
    g.Join_4 = r.require_int("Join_4");
    g.Join_5 = r.require_int("Join_5");
    return g;
}

const KzDataModuleRegistrar<KzPropGoldPeach> reg("prop_gold_peach", {}, [](const KzDataRecord& doc) {
    return KzPropGoldPeach::parse(doc, parse_row);
});

}  // namespace

const KzPropGoldPeach& propGoldPeach() {
    return KzDataModule::require<KzPropGoldPeach>("prop_gold_peach");
}

int64_t KzPropGoldPeachRow::silver(int64_t banquet_level) const {
    // The level counts from 1 and indexes an array of five, so callers must stay within 1 to 5:
    // level 3 reads values[2], which is Silver_3.
    korin::kzAssert(banquet_level >= 1 && banquet_level <= 5, "banquet level out of range");
    const int64_t values[] = {Silver_1, Silver_2, Silver_3, Silver_4, Silver_5};
    return values[banquet_level - 1];
}

// Takes the same range as silver(), but reads the guest's columns.
int64_t KzPropGoldPeachRow::join(int64_t banquet_level) const {
    korin::kzAssert(banquet_level >= 1 && banquet_level <= 5, "banquet level out of range");
    const int64_t values[] = {Join_1, Join_2, Join_3, Join_4, Join_5};
    return values[banquet_level - 1];
}
