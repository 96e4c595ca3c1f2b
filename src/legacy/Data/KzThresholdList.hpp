#pragma once
// A list of [limit, value] rows in ascending order of the limit (grading scores, rank steps).
// Every reader applies one rule: the value of a number is the value of the first row, in
// order, whose limit is greater than the number.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "src/legacy/Data/KzDataRecord.hpp"

class KzThresholdList {
public:
    using Row = std::pair<double, int64_t>;  // limit, value

    KzThresholdList() = default;
    explicit KzThresholdList(std::vector<Row> rows) : rows_(std::move(rows)) {}

    // Reads [[limit, value], ...]; limits that do not strictly ascend are a data error.
    static KzThresholdList parse(const KzDataRecord& list);

    // The value of the first row whose limit exceeds `number`; nothing past the last limit.
    std::optional<int64_t> lookup(double number) const;

    const std::vector<Row>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

private:
    std::vector<Row> rows_;
};
