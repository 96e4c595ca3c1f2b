/*
 * Reads fields by key without adding missing ones; an absent field gives an empty result, and only
 * text converts a number to digits.
 */
#include "src/legacy/Guild/KzTableRecord.hpp"

std::optional<int64_t> KzTableRecord::number(const std::string& key) const {
    auto it = fields_.find(key);
    if (it == fields_.end()) return std::nullopt;
    if (const auto* n = std::get_if<int64_t>(&it->second)) return *n;
    return std::nullopt;
}

std::string KzTableRecord::text(const std::string& key) const {
    auto it = fields_.find(key);
    if (it == fields_.end()) return {};
    if (const auto* n = std::get_if<int64_t>(&it->second)) return std::to_string(*n);
    // The variant has just two types, so past the number test it holds the string.
    return std::get<std::string>(it->second);
}
