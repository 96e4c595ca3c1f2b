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

// Appends the path from `node` down to `target` (members ".key", entries "[i]"); false when
// the target is not below the node.
bool path_below(const nlohmann::json& node, const nlohmann::json* target, std::string& path) {
    if (&node == target) return true;
    const size_t length = path.size();
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!path.empty()) path += '.';
            path += it.key();
            if (path_below(it.value(), target, path)) return true;
            path.resize(length);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            path += '[' + std::to_string(i) + ']';
            if (path_below(node[i], target, path)) return true;
            path.resize(length);
        }
    }
    return false;
}

}  // namespace

KzDataRecord::KzDataRecord(std::string file, const nlohmann::json& value, std::string path)
    : origin_(std::make_shared<const Origin>(Origin{std::move(file), &value, std::move(path)})),
      value_(&value) {}

const std::string& KzDataRecord::path() const {
    if (!path_known_) {
        path_ = origin_->base;
        if (!path_below(*origin_->root, value_, path_)) path_ = origin_->base;
        path_known_ = true;
    }
    return path_;
}

std::string KzDataRecord::sub_path(std::string_view key) const {
    const std::string& here = path();
    return here.empty() ? std::string(key) : here + "." + std::string(key);
}

std::string KzDataRecord::sub_path(size_t index) const {
    return path() + "[" + std::to_string(index) + "]";
}

int64_t KzDataRecord::key_of(const std::string& key_text, const KzDataRecord& row) {
    int64_t key = 0;
    if (decimal_text(key_text, key)) return key;
    if (auto resolved = KzIdConst::resolve(key_text)) return *resolved;
    // Not a key: the error names the row.
    return KzDataRecord(row.file(), nlohmann::json(key_text), row.path()).as_key();
}

void KzDataRecord::fail(const std::string& what) const {
    throw KzDataError(origin_->file, path(), what);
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
    return member(key) != nullptr;
}

const nlohmann::json* KzDataRecord::member(std::string_view key) const {
    if (!value_->is_object()) return nullptr;
    auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

KzDataRecord KzDataRecord::field(std::string_view key) const {
    if (!value_->is_object()) fail(std::string("expected a record, found ") + kind_of(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) throw KzDataError(origin_->file, sub_path(key), "missing");
    return KzDataRecord(origin_, &*it);
}

KzDataRecord KzDataRecord::at(size_t i) const {
    if (!value_->is_array()) fail(std::string("expected a list, found ") + kind_of(*value_));
    if (i >= value_->size())
        throw KzDataError(origin_->file, sub_path(i),
                          "missing (list has " + std::to_string(value_->size()) + ")");
    return KzDataRecord(origin_, &(*value_)[i]);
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
    for (auto it = value_->begin(); it != value_->end(); ++it)
        fn(it.key(), KzDataRecord(origin_, &it.value()));
}

std::optional<int64_t> KzDataRecord::optional_int(std::string_view key) const {
    const nlohmann::json* cell = member(key);
    if (!cell || cell->is_null()) return std::nullopt;
    return KzDataRecord(origin_, cell).as_int();
}

std::optional<double> KzDataRecord::optional_number(std::string_view key) const {
    const nlohmann::json* cell = member(key);
    if (!cell || cell->is_null()) return std::nullopt;
    return KzDataRecord(origin_, cell).as_number();
}

std::optional<bool> KzDataRecord::optional_bool(std::string_view key) const {
    const nlohmann::json* cell = member(key);
    if (!cell || cell->is_null()) return std::nullopt;
    return KzDataRecord(origin_, cell).as_bool();
}

std::optional<std::string> KzDataRecord::optional_string(std::string_view key) const {
    const nlohmann::json* cell = member(key);
    if (!cell || cell->is_null()) return std::nullopt;
    return KzDataRecord(origin_, cell).as_string();
}
