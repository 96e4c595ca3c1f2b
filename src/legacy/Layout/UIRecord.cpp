/*
 * Reads typed values from JSON records; the lenient readers answer a fallback or nothing, while
 * the require_ pair throws UILayoutError.
 */
#include "src/legacy/Layout/UIRecord.hpp"

namespace UIRecordRead {

// Kinds are not converted: a size written as the text "20" gives the fallback, not 20.
double number(const nlohmann::json& r, const char* key, double fallback) {
    if (!r.is_object()) return fallback;
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

bool flag(const nlohmann::json& r, const char* key, bool fallback) {
    if (!r.is_object()) return fallback;
    auto it = r.find(key);
    return it != r.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::optional<std::string> text(const nlohmann::json& r, const char* key) {
    if (!r.is_object()) return std::nullopt;
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Entries past the third are ignored and the last field stays unset: [255, 128, 0, 40] gives 255,
// 128, 0. One bad entry among the three rejects the whole colour.
LegacyColor color(const nlohmann::json& r, const char* key, const LegacyColor& fallback) {
    if (!r.is_object()) return fallback;
    auto it = r.find(key);
    if (it == r.end() || !it->is_array() || it->size() < 3) return fallback;
    for (size_t i = 0; i < 3; ++i)
        if (!(*it)[i].is_number()) return fallback;
    return LegacyColor{(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(), std::nullopt};
}

// Copes with missing keys, as it is used while reporting errors: a record with only the name bar
// gives "? 'bar'".
std::string describe(const nlohmann::json& r) {
    std::string out = text(r, "class").value_or("?");
    if (auto name = text(r, "name")) out += " '" + *name + "'";
    return out;
}

double require_number(const nlohmann::json& r, const char* key) {
    // A record that is no object falls through to the same error as a missing key.
    if (r.is_object()) {
        auto it = r.find(key);
        if (it != r.end() && it->is_number()) return it->get<double>();
    }
    throw UILayoutError(describe(r) + ": the record needs the number '" + key + "'");
}

std::string require_text(const nlohmann::json& r, const char* key) {
    if (auto t = text(r, key)) return *t;
    throw UILayoutError(describe(r) + ": the record needs the text '" + key + "'");
}

}  // namespace UIRecordRead
