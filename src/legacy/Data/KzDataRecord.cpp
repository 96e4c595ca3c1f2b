/*
 * Turns cells of a parsed JSON tree into checked C++ values, throwing KzDataError with file and
 * path when a cell has the wrong form. A record is a shared origin plus an index into its tree.
 * Lookups by name go through find_member to get a cell's index, and the int_at, number_at,
 * bool_at, text_at and id_at readers then convert that cell, so whole-value, list and member reads
 * obey the same rules. Failures meet in fail(), where the path is worked out. Id and key reads by
 * name also need the constants to be in KzIdConst already.
 */
#include "src/legacy/Data/KzDataRecord.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "src/legacy/Data/KzIdConst.hpp"

namespace {

using korin::JsonTree;
using Kind = JsonTree::Kind;

// The answers are worded to follow "found " in the error texts.
const char* kind_of(Kind kind) {
    switch (kind) {
        case Kind::null:
            return "null";
        case Kind::boolean:
            return "a boolean";
        case Kind::number_integer:
        case Kind::number_unsigned:
            return "a whole number";
        case Kind::number_float:
            return "a number";
        case Kind::string:
            return "a text";
        case Kind::array:
            return "a list";
        default:
            return "an object";
    }
}

bool is_number(Kind kind) {
    return kind == Kind::number_integer || kind == Kind::number_unsigned || kind == Kind::number_float;
}

// The one test of what counts as whole, shared by the integer, flag, id and key reads. On false,
// out is left untouched.
bool whole_value(const JsonTree& tree, JsonTree::Index v, int64_t& out) {
    switch (tree.kind(v)) {
        case Kind::number_integer:
            out = tree.whole_signed(v);
            return true;
        // As the library reads an unsigned number into a signed one.
        case Kind::number_unsigned:
            out = static_cast<int64_t>(tree.whole_unsigned(v));
            return true;
        case Kind::number_float: {
            const double d = tree.real(v);
            // Whole reals within the range where doubles hold every integer exactly.
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 9007199254740992.0) {
                // The cast is exact here: NaN, infinities and fractions have been turned away, so
                // 2.0 gives 2 while 2.5 is refused.
                out = static_cast<int64_t>(d);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

// The caller must have checked is_number first, since every other kind falls through to real().
// Whole numbers beyond 2^53 may be rounded to the nearest double.
double number_value(const JsonTree& tree, JsonTree::Index v) {
    switch (tree.kind(v)) {
        case Kind::number_integer:
            return static_cast<double>(tree.whole_signed(v));
        case Kind::number_unsigned:
            return static_cast<double>(tree.whole_unsigned(v));
        default:
            return tree.real(v);
    }
}

// Decimal text of a whole number ("-12", "10527"), the form JSON object keys take.
bool decimal_text(std::string_view s, int64_t& out) {
    // Eighteen characters, sign included, reach at most 999999999999999999, which fits int64_t, so
    // the sum below cannot overflow. Longer text is simply not a decimal.
    if (s.empty() || s.size() > 18) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    // "-12" builds 1, then 12, and is negated last. Leading zeros are accepted, so "007" and "7"
    // give the same number.
    out = s[0] == '-' ? -v : v;
    return true;
}

// Appends the path from `node` down to `target` (members ".key", entries "[i]"); false when
// the target is not below the node.
bool path_below(const JsonTree& tree, JsonTree::Index node, JsonTree::Index target, std::string& path) {
    // Depth-first search that writes the path as it descends: the second entry of a list under "a"
    // becomes "a", then "a[1]". It may walk the whole document, which is why path() puts it off.
    if (node == target) return true;
    const size_t length = path.size();
    if (tree.kind(node) == Kind::object) {
        for (size_t i = 0; i < tree.size(node); ++i) {
            if (!path.empty()) path += '.';
            path += tree.key(node, i);
            if (path_below(tree, tree.member(node, i), target, path)) return true;
            // Cuts off the failed branch before the next member is tried.
            path.resize(length);
        }
    } else if (tree.kind(node) == Kind::array) {
        for (size_t i = 0; i < tree.size(node); ++i) {
            path += '[' + std::to_string(i) + ']';
            if (path_below(tree, tree.entry(node, i), target, path)) return true;
            path.resize(length);
        }
    }
    return false;
}

// Where each member name text was last found, by the address of its characters: a table's
// loader names its columns with the same literals row after row, and rows hold the same
// members, so the place found for the first row is the place in every other. A hit is checked
// against the name, so a stale or shared slot only costs the search.
struct KnownPlace {
    const char* name = nullptr;
    size_t place = 0;
};
// One set per thread, so lookups need no lock.
thread_local std::array<KnownPlace, 512> known_places;

size_t find_member(const JsonTree& tree, JsonTree::Index object, std::string_view key) {
    const auto address = reinterpret_cast<std::uintptr_t>(key.data());
    // Folding in higher address bits spreads names that lie 512 bytes apart: 0x1000 falls in slot
    // 8 and 0x1200 in slot 9, where the low bits alone would put both in slot 0.
    KnownPlace& known = known_places[(address ^ (address >> 9)) % known_places.size()];
    // The remembered place may come from a larger object, so it is checked against this one's size
    // before key() reads it. Comparing the text as well covers an address that now holds another
    // name.
    if (known.name == key.data() && known.place < tree.size(object) && tree.key(object, known.place) == key)
        return known.place;
    const size_t place = tree.find(object, key);
    // Only finds are remembered, so a column that is absent from a row is searched for each time.
    if (place != JsonTree::npos) known = {key.data(), place};
    return place;
}

}  // namespace

KzDataRecord::KzDataRecord(std::string file, const nlohmann::json& value, std::string path)
    : KzDataRecord(std::move(file), std::make_shared<const JsonTree>(JsonTree::from(value)),
                   std::move(path)) {}

// The given path belongs to the tree's root, and every record derived from this one shares it as
// the start of its own path.
KzDataRecord::KzDataRecord(std::string file, std::shared_ptr<const JsonTree> document, std::string path)
    : origin_(std::make_shared<const Origin>(Origin{std::move(file), std::move(document), std::move(path)})),
      value_(JsonTree::root()) {}

const std::string& KzDataRecord::path() const {
    if (!path_known_) {
        // The search appends to the base: with base "rows", the value at a[1] is reported as
        // "rows.a[1]".
        path_ = origin_->base;
        if (!path_below(tree(), JsonTree::root(), value_, path_)) path_ = origin_->base;
        path_known_ = true;
    }
    return path_;
}

// At a document root with no base path the key stands alone, without a leading dot.
std::string KzDataRecord::sub_path(std::string_view key) const {
    const std::string& here = path();
    return here.empty() ? std::string(key) : here + "." + std::string(key);
}

std::string KzDataRecord::sub_path(size_t index) const {
    return path() + "[" + std::to_string(index) + "]";
}

// Digits are tried before constant names, so "12" is 12 without a lookup.
int64_t KzDataRecord::key_of(const std::string& key_text, const KzDataRecord& row) {
    int64_t key = 0;
    if (decimal_text(key_text, key)) return key;
    // as_key repeats both attempts on a temporary record that carries the row's file and path, and
    // so ends in its error.
    if (auto resolved = KzIdConst::resolve(key_text)) return *resolved;
    // Not a key: the error names the row.
    return KzDataRecord(row.file(), nlohmann::json(key_text), row.path()).as_key();
}

void KzDataRecord::fail(const std::string& what) const {
    throw KzDataError(origin_->file, path(), what);
}

void KzDataRecord::fail_at(Index v, const std::string& what) const {
    // For its own value this record's kept path is used; for another cell a temporary record works
    // out that cell's path.
    if (v == value_) fail(what);
    KzDataRecord(origin_, v).fail(what);
}

size_t KzDataRecord::size() const {
    if (!is_array() && !is_object()) fail(std::string("expected a list, found ") + kind_of(kind()));
    return tree().size(value_);
}

int64_t KzDataRecord::int_at(Index v) const {
    int64_t out = 0;
    if (!whole_value(tree(), v, out))
        fail_at(v, std::string("expected a whole number, found ") + kind_of(tree().kind(v)));
    return out;
}

double KzDataRecord::number_at(Index v) const {
    if (!is_number(tree().kind(v)))
        fail_at(v, std::string("expected a number, found ") + kind_of(tree().kind(v)));
    return number_value(tree(), v);
}

// Numbers pass through whole_value, so 1.0 is true as well, while 2 fails. No return is needed at
// the end because fail_at never returns.
bool KzDataRecord::bool_at(Index v) const {
    if (tree().kind(v) == Kind::boolean) return tree().boolean(v);
    int64_t out = 0;
    if (whole_value(tree(), v, out) && (out == 0 || out == 1)) return out == 1;
    fail_at(v, std::string("expected a flag (true, false, 0 or 1), found ") + kind_of(tree().kind(v)));
}

// Answers a view; the callers that hand text out copy it into a std::string.
std::string_view KzDataRecord::text_at(Index v) const {
    if (tree().kind(v) != Kind::string)
        fail_at(v, std::string("expected a text, found ") + kind_of(tree().kind(v)));
    return tree().text(v);
}

// Unlike as_key, text made of digits is not read as a number here: "12" is looked up as a constant
// name.
int64_t KzDataRecord::id_at(Index v) const {
    int64_t out = 0;
    if (whole_value(tree(), v, out)) return out;
    if (tree().kind(v) != Kind::string)
        fail_at(v, std::string("expected an id (number or constant name), found ") + kind_of(tree().kind(v)));
    // A misspelt constant would read as no id at all and go unnoticed: it is a data error.
    const std::string_view text = tree().text(v);
    auto resolved = KzIdConst::resolve(text);
    if (!resolved) fail_at(v, "'" + std::string(text) + "' is not a defined constant");
    return *resolved;
}

int64_t KzDataRecord::as_int() const {
    return int_at(value_);
}

double KzDataRecord::as_number() const {
    return number_at(value_);
}

bool KzDataRecord::as_bool() const {
    return bool_at(value_);
}

std::string KzDataRecord::as_string() const {
    return std::string(text_at(value_));
}

int64_t KzDataRecord::as_id() const {
    return id_at(value_);
}

int64_t KzDataRecord::as_key() const {
    int64_t v = 0;
    if (whole_value(tree(), value_, v)) return v;
    if (kind() != Kind::string)
        fail(std::string("expected a key (number or constant name), found ") + kind_of(kind()));
    const std::string_view text = tree().text(value_);
    // JSON object keys are always text, so a numeric key arrives as "12" and has to be parsed.
    if (decimal_text(text, v)) return v;
    auto resolved = KzIdConst::resolve(text);
    if (!resolved) fail("key '" + std::string(text) + "' is not a defined constant");
    return *resolved;
}

// The array check comes first because the entry calls rely on it. An empty list gives an empty
// vector; one bad entry throws, naming that entry, and the partial result is dropped.
std::vector<int64_t> KzDataRecord::as_int_list() const {
    require_array();
    std::vector<int64_t> out;
    out.reserve(tree().size(value_));
    for (size_t i = 0; i < tree().size(value_); ++i) out.push_back(int_at(tree().entry(value_, i)));
    return out;
}

// Numbers and constant names may be mixed in one list.
std::vector<int64_t> KzDataRecord::as_id_list() const {
    require_array();
    std::vector<int64_t> out;
    out.reserve(tree().size(value_));
    for (size_t i = 0; i < tree().size(value_); ++i) out.push_back(id_at(tree().entry(value_, i)));
    return out;
}

std::vector<double> KzDataRecord::as_number_list() const {
    require_array();
    std::vector<double> out;
    out.reserve(tree().size(value_));
    for (size_t i = 0; i < tree().size(value_); ++i) out.push_back(number_at(tree().entry(value_, i)));
    return out;
}

std::vector<std::string> KzDataRecord::as_string_list() const {
    require_array();
    std::vector<std::string> out;
    out.reserve(tree().size(value_));
    for (size_t i = 0; i < tree().size(value_); ++i) out.emplace_back(text_at(tree().entry(value_, i)));
    return out;
}

// A member holding null counts as present here, though the optional reads treat it as absent.
bool KzDataRecord::has(std::string_view key) const {
    return member(key) != JsonTree::npos;
}

KzDataRecord::Index KzDataRecord::member(std::string_view key) const {
    if (kind() != Kind::object) return JsonTree::npos;
    const size_t place = find_member(tree(), value_, key);
    return place == JsonTree::npos ? JsonTree::npos : tree().member(value_, place);
}

KzDataRecord::Index KzDataRecord::required(std::string_view key) const {
    if (kind() != Kind::object) fail(std::string("expected a record, found ") + kind_of(kind()));
    const size_t place = find_member(tree(), value_, key);
    // There is no cell to point at, so the path is this record's own plus the missing key.
    if (place == JsonTree::npos) throw KzDataError(origin_->file, sub_path(key), "missing");
    return tree().member(value_, place);
}

KzDataRecord KzDataRecord::field(std::string_view key) const {
    return KzDataRecord(origin_, required(key));
}

KzDataRecord KzDataRecord::at(size_t i) const {
    if (!is_array()) fail(std::string("expected a list, found ") + kind_of(kind()));
    if (i >= tree().size(value_))
        throw KzDataError(origin_->file, sub_path(i),
                          "missing (list has " + std::to_string(tree().size(value_)) + ")");
    return KzDataRecord(origin_, tree().entry(value_, i));
}

const KzDataRecord& KzDataRecord::require_array(long count) const {
    if (!is_array()) fail(std::string("expected a list, found ") + kind_of(kind()));
    // The sign is tested first: -1 means any length, and cast to size_t it would be a huge count.
    if (count >= 0 && tree().size(value_) != static_cast<size_t>(count)) {
        fail("expected a list of " + std::to_string(count) + ", found " +
             std::to_string(tree().size(value_)) + " entries");
    }
    return *this;
}

const KzDataRecord& KzDataRecord::require_object() const {
    if (!is_object()) fail(std::string("expected a record, found ") + kind_of(kind()));
    return *this;
}

// Also gives nothing when this value is not an object, whereas the required reads fail. npos must
// be ruled out before kind() is asked about the cell.
std::optional<int64_t> KzDataRecord::optional_int(std::string_view key) const {
    const Index cell = member(key);
    if (cell == JsonTree::npos || tree().kind(cell) == Kind::null) return std::nullopt;
    return int_at(cell);
}

std::optional<double> KzDataRecord::optional_number(std::string_view key) const {
    const Index cell = member(key);
    if (cell == JsonTree::npos || tree().kind(cell) == Kind::null) return std::nullopt;
    return number_at(cell);
}

// A 0 is a present value: it gives false, not nothing.
std::optional<bool> KzDataRecord::optional_bool(std::string_view key) const {
    const Index cell = member(key);
    if (cell == JsonTree::npos || tree().kind(cell) == Kind::null) return std::nullopt;
    return bool_at(cell);
}

std::optional<std::string> KzDataRecord::optional_string(std::string_view key) const {
    const Index cell = member(key);
    if (cell == JsonTree::npos || tree().kind(cell) == Kind::null) return std::nullopt;
    return std::string(text_at(cell));
}
