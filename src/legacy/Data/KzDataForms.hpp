#pragma once
// The nested list forms that recur across the tables: id-count pairs (rewards, prices,
// materials), bonus triples {"ADD", attribute, amount} and weighted choices.
#include <cstdint>
#include <vector>

#include "src/legacy/Data/KzDataRecord.hpp"

// {item id, count}.
struct KzIdCount {
    int64_t id = 0;
    int64_t count = 0;
};

// {"ADD", attribute code, amount}. The word is kept as written; readers never test it. The
// attribute is written by its code's name ("MELEE_ATK") and resolved at load.
struct KzBonus {
    std::string op;
    uint16_t attr = 0;
    double amount = 0;
};

// {skill symbol, cumulative percent}.
struct KzWeightedChoice {
    int64_t symbol = 0;
    int64_t percent = 0;
};

namespace KzDataForms {

KzIdCount id_count(const KzDataRecord& rec);
std::vector<KzIdCount> id_counts(const KzDataRecord& rec);
// An attribute code written by name; an unknown name fails.
uint16_t attr_code(const KzDataRecord& rec);
KzBonus bonus(const KzDataRecord& rec);
std::vector<KzBonus> bonuses(const KzDataRecord& rec);
// Weighted choices whose cumulative percents never decrease (a decrease fails).
std::vector<KzWeightedChoice> weighted_choices(const KzDataRecord& list, size_t first = 0);

}  // namespace KzDataForms
