/*
 * Turns nested table lists into typed values. Each form checks its length before reading elements
 * by position, and the plural forms apply the single one to each element, so one bad entry fails
 * the list.
 */
#include "src/legacy/Data/KzDataForms.hpp"

#include "src/legacy/Common/KzAttrCode.hpp"

namespace KzDataForms {

KzIdCount id_count(const KzDataRecord& rec) {
    rec.require_array(2);
    return {rec.at(0).as_id(), rec.at(1).as_int()};
}

std::vector<KzIdCount> id_counts(const KzDataRecord& rec) {
    std::vector<KzIdCount> out;
    rec.for_each([&](const KzDataRecord& e) { out.push_back(id_count(e)); });
    return out;
}

uint16_t attr_code(const KzDataRecord& rec) {
    const std::string& name = rec.as_string();
    auto code = KzAttrCode::code_of(name);
    // The next line dereferences code, so this relies on fail() not returning.
    if (!code) rec.fail("'" + name + "' is not an attribute code");
    return *code;
}

KzBonus bonus(const KzDataRecord& rec) {
    rec.require_array(3);
    return {rec.at(0).as_string(), attr_code(rec.at(1)), rec.at(2).as_number()};
}

std::vector<KzBonus> bonuses(const KzDataRecord& rec) {
    std::vector<KzBonus> out;
    rec.for_each([&](const KzDataRecord& e) { out.push_back(bonus(e)); });
    return out;
}

std::vector<KzWeightedChoice> weighted_choices(const KzDataRecord& list, size_t first) {
    std::vector<KzWeightedChoice> out;
    list.require_array();
    // Elements before first are skipped unread, so a list may open with something other than a
    // pair.
    for (size_t i = first; i < list.size(); ++i) {
        const KzDataRecord e = list.at(i);
        e.require_array(2);
        KzWeightedChoice c{e.at(0).as_int(), e.at(1).as_int()};
        // Percents are running totals: 30, 70, 100 passes, while 30, 20 fails at the second entry.
        // Equal neighbours are accepted.
        if (!out.empty() && c.percent < out.back().percent) e.fail("cumulative percent decreases");
        out.push_back(c);
    }
    return out;
}

}  // namespace KzDataForms
