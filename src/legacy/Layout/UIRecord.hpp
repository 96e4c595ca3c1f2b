#pragma once
// Layout records: plain nested JSON objects, shared and never copied. A control keeps the
// very record it was built from; a child record is an aliasing handle into its root, so
// the whole layout stays alive while any control built from a part of it does.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "src/legacy/LegacyRecords.hpp"

using UIRecord = std::shared_ptr<const nlohmann::json>;

// A record that a control class cannot be built from (a required key missing or of the
// wrong kind). The text names the class, the element and the key.
class UILayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace UIRecordRead {

inline UIRecord make(nlohmann::json record) {
    return std::make_shared<const nlohmann::json>(std::move(record));
}
double number(const nlohmann::json& r, const char* key, double fallback);
bool flag(const nlohmann::json& r, const char* key, bool fallback);
// Nothing when absent or not a text.
std::optional<std::string> text(const nlohmann::json& r, const char* key);
// {r, g, b} from three numbers; the fallback when absent or malformed.
LegacyColor color(const nlohmann::json& r, const char* key, const LegacyColor& fallback);
// "UIScale9 'bar'": the record's class and name, for error texts.
std::string describe(const nlohmann::json& r);
// The key's number, or UILayoutError naming the record and the key.
double require_number(const nlohmann::json& r, const char* key);
std::string require_text(const nlohmann::json& r, const char* key);

}  // namespace UIRecordRead
