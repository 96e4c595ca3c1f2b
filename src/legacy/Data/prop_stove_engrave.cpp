/*
 * Loads the engrave levels and helps to show them: one function writes a bonus as text, the other
 * finds the row after a level.
 */
#include "src/legacy/Data/prop_stove_engrave.hpp"

#include <cstdio>

#include "src/legacy/Data/KzDataModule.hpp"

std::string engrave_bonus_text(double effect) {
    char text[40];
    // %.14g drops trailing zeros, and 14 digits with sign, point and exponent fit well within 40
    // characters.
    std::snprintf(text, sizeof text, "%.14g", effect / 10);
    return std::string(text) + " %";
}

const KzPropStoveEngraveRow* engrave_next_row(const KzPropStoveEngrave& table, int64_t level) {
    // Tested first so that an unknown level is not answered with the row above it: level 0 gives
    // nothing, not row 1.
    if (!table.has(level)) return nullptr;
    if (const auto* next = table.get(level + 1)) return next;
    return table.get(level);
}

namespace {

KzPropStoveEngraveRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropStoveEngraveRow row;
    row.Lv = key;
    r.require_int("Lv");
    row.Effect = r.require_number("Effect");
    row.Exp = r.require_int("Exp");
    row.Stone = r.require_int("Stone");
    return row;
}

const KzDataModuleRegistrar<KzPropStoveEngrave> reg("prop_stove_engrave", {}, [](const KzDataRecord& d) {
    return KzPropStoveEngrave::parse(d, parse);
});

}  // namespace

const KzPropStoveEngrave& propStoveEngrave() {
    return KzDataModule::require<KzPropStoveEngrave>("prop_stove_engrave");
}
