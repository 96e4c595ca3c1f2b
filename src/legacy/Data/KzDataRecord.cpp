#include "src/legacy/Data/KzDataRecord.hpp"

#include <cmath>
#include <limits>

#include "src/legacy/Data/KzIdConst.hpp"

namespace {

const char* kind_of(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    return "an object";
}

bool whole_value(const nlohmann::json& v, int64_t& out) {
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole reals within the range where doubles hold every integer exactly.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 9007199254740992.0) {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return false;
}

// Decimal text of a whole number ("-12", "10527"), the form JSON object keys take.
bool decimal_text(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 18) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = s[0] == '-' ? -v : v;
    return true;
}

}  // namespace

KzDataRecord::KzDataRecord(std::string file, const nlohmann::json& value, std::string path)
    : file_(std::make_shared<const std::string>(std::move(file))), value_(&value), path_(std::move(path)) {}

KzDataRecord::KzDataRecord(std::shared_ptr<const std::string> file, const nlohmann::json* value,
                           std::string path)
    : file_(std::move(file)), value_(value), path_(std::move(path)) {}

void KzDataRecord::fail(const std::string& what) const {
    throw KzDataError(*file_, path_, what);
}

size_t KzDataRecord::size() const {
    if (!value_->is_array() && !value_->is_object())
        fail(std::string("expected a list, found ") + kind_of(*value_));
    return value_->size();
}

int64_t KzDataRecord::as_int() const {
    int64_t v = 0;
    if (!whole_value(*value_, v)) fail(std::string("expected a whole number, found ") + kind_of(*value_));
    return v;
}

double KzDataRecord::as_number() const {
    if (!value_->is_number()) fail(std::string("expected a number, found ") + kind_of(*value_));
    return value_->get<double>();
}

bool KzDataRecord::as_bool() const {
    if (value_->is_boolean()) return value_->get<bool>();
    int64_t v = 0;
    if (whole_value(*value_, v) && (v == 0 || v == 1)) return v == 1;
    fail(std::string("expected a flag (true, false, 0 or 1), found ") + kind_of(*value_));
}

const std::string& KzDataRecord::as_string() const {
    if (!value_->is_string()) fail(std::string("expected a text, found ") + kind_of(*value_));
    return value_->get_ref<const std::string&>();
}

int64_t KzDataRecord::as_id() const {
    int64_t v = 0;
    if (whole_value(*value_, v)) return v;
    if (!value_->is_string())
        fail(std::string("expected an id (number or constant name), found ") + kind_of(*value_));
    // A misspelt constant would read as no id at all and go unnoticed: it is a data error.
    const auto& text = value_->get_ref<const std::string&>();
    auto resolved = KzIdConst::resolve(text);
    if (!resolved) fail("'" + text + "' is not a defined constant");
    return *resolved;
}

int64_t KzDataRecord::as_key() const {
    int64_t v = 0;
    if (whole_value(*value_, v)) return v;
    if (!value_->is_string())
        fail(std::string("expected a key (number or constant name), found ") + kind_of(*value_));
    const auto& text = value_->get_ref<const std::string&>();
    if (decimal_text(text, v)) return v;
    auto resolved = KzIdConst::resolve(text);
    if (!resolved) fail("key '" + text + "' is not a defined constant");
    return *resolved;
}

std::vector<int64_t> KzDataRecord::as_int_list() const {
    std::vector<int64_t> out;
    for_each([&](const KzDataRecord& e) { out.push_back(e.as_int()); });
    return out;
}

std::vector<int64_t> KzDataRecord::as_id_list() const {
    std::vector<int64_t> out;
    for_each([&](const KzDataRecord& e) { out.push_back(e.as_id()); });
    return out;
}

std::vector<double> KzDataRecord::as_number_list() const {
    std::vector<double> out;
    for_each([&](const KzDataRecord& e) { out.push_back(e.as_number()); });
    return out;
}

std::vector<std::string> KzDataRecord::as_string_list() const {
    std::vector<std::string> out;
    for_each([&](const KzDataRecord& e) { out.push_back(e.as_string()); });
    return out;
}

bool KzDataRecord::has(std::string_view key) const {
    return value_->is_object() && value_->find(key) != value_->end();
}

KzDataRecord KzDataRecord::field(std::string_view key) const {
    const std::string sub = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!value_->is_object()) fail(std::string("expected a record, found ") + kind_of(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) throw KzDataError(*file_, sub, "missing");
    return KzDataRecord(file_, &*it, sub);
}

KzDataRecord KzDataRecord::at(size_t i) const {
    const std::string sub = path_ + "[" + std::to_string(i) + "]";
    if (!value_->is_array()) fail(std::string("expected a list, found ") + kind_of(*value_));
    if (i >= value_->size())
        throw KzDataError(*file_, sub, "missing (list has " + std::to_string(value_->size()) + ")");
    return KzDataRecord(file_, &(*value_)[i], sub);
}

const KzDataRecord& KzDataRecord::require_array(long count) const {
    if (!value_->is_array()) fail(std::string("expected a list, found ") + kind_of(*value_));
    if (count >= 0 && value_->size() != static_cast<size_t>(count)) {
        fail("expected a list of " + std::to_string(count) + ", found " + std::to_string(value_->size()) +
             " entries");
    }
    return *this;
}

const KzDataRecord& KzDataRecord::require_object() const {
    if (!value_->is_object()) fail(std::string("expected a record, found ") + kind_of(*value_));
    return *this;
}

void KzDataRecord::for_each(const std::function<void(const KzDataRecord&)>& fn) const {
    require_array();
    for (size_t i = 0; i < value_->size(); ++i) fn(at(i));
}

void KzDataRecord::for_each_member(
    const std::function<void(const std::string& key, const KzDataRecord&)>& fn) const {
    require_object();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        fn(it.key(), KzDataRecord(file_, &it.value(), path_.empty() ? it.key() : path_ + "." + it.key()));
    }
}

std::optional<int64_t> KzDataRecord::optional_int(std::string_view key) const {
    if (!has(key) || (*value_)[std::string(key)].is_null()) return std::nullopt;
    return field(key).as_int();
}

std::optional<double> KzDataRecord::optional_number(std::string_view key) const {
    if (!has(key) || (*value_)[std::string(key)].is_null()) return std::nullopt;
    return field(key).as_number();
}

std::optional<bool> KzDataRecord::optional_bool(std::string_view key) const {
    if (!has(key) || (*value_)[std::string(key)].is_null()) return std::nullopt;
    return field(key).as_bool();
}

std::optional<std::string> KzDataRecord::optional_string(std::string_view key) const {
    if (!has(key) || (*value_)[std::string(key)].is_null()) return std::nullopt;
    return field(key).as_string();
}
