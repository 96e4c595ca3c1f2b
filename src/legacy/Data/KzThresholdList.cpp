/*
 * Reads threshold rows from JSON and answers lookups by a front-to-back scan, which relies on the
 * ascending order that parse enforces.
 */
#include "src/legacy/Data/KzThresholdList.hpp"

#include <string>

KzThresholdList KzThresholdList::parse(const KzDataRecord& list) {
    std::vector<Row> rows;
    list.require_array().for_each([&](const KzDataRecord& e) {
        e.require_array(2);
        const double limit = e.at(0).as_number();
        if (!rows.empty() && !(limit > rows.back().first))
            e.fail("limit " + std::to_string(limit) + " does not ascend");
        rows.emplace_back(limit, e.at(1).as_int());
    });
    return KzThresholdList(std::move(rows));
}

std::optional<int64_t> KzThresholdList::lookup(double number) const {
    // With limits 10 and 20, the number 9 takes the first value, 10 the second and 20 nothing.
    for (const auto& [limit, value] : rows_)
        if (limit > number) return value;
    return std::nullopt;
}
