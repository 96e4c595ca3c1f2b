#pragma once
// A read-only table of typed rows keyed by a whole number (an item id, a combatant id, a
// level ...). Rows are ordered by key, so iteration runs in ascending key order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "src/legacy/Data/KzDataRecord.hpp"

template <class Row>
class KzDataTable {
public:
    using Rows = std::map<int64_t, Row>;
    using const_iterator = typename Rows::const_iterator;

    KzDataTable() = default;
    explicit KzDataTable(Rows rows) : rows_(std::move(rows)) {}

    // The row of `key`, nullptr when the table has none.
    const Row* get(int64_t key) const {
        auto it = rows_.find(key);
        return it == rows_.end() ? nullptr : &it->second;
    }
    bool has(int64_t key) const { return rows_.count(key) != 0; }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    const Rows& rows() const { return rows_; }

    // Builds a table from a document that is an object of key -> row record. Each key is a
    // decimal whole number or a defined id constant (an undefined one fails: the table's
    // define module must load first); `parse` reads one row from its record and its key.
    // Two keys naming one value fail too. Any failure raises KzDataError and builds nothing.
    // parse_row is called as Row(const KzDataRecord&, int64_t key).
    template <class ParseRow>
    static std::shared_ptr<const KzDataTable> parse(const KzDataRecord& document, ParseRow&& parse_row) {
        Rows rows;
        document.require_object().for_each_member([&](const std::string& key_text, const KzDataRecord& rec) {
            const int64_t key = KzDataRecord::key_of(key_text, rec);
            // Keys mostly come in ascending order: each then goes in at the end unsearched.
            const size_t before = rows.size();
            rows.emplace_hint(rows.end(), key, parse_row(rec, key));
            if (rows.size() == before) rec.fail("second row under key " + std::to_string(key));
        });
        return std::make_shared<const KzDataTable>(std::move(rows));
    }

private:
    Rows rows_;
};
