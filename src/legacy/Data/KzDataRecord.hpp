#pragma once
// A checked view of one value of a data module's JSON document: it knows the file and the
// path of the value, so every typed read that fails raises KzDataError naming both.
// Table loaders read each row through it; nothing they build escapes when a read fails.
//
// The view borrows the JSON value: the document must outlive every record made from it.
// A record's path is worked out from the document only when it is asked for (an error, a key
// record), so reading a table builds no path texts.
//
// Whole numbers are JSON integers (a real with no fraction, 2.0, is accepted too); "id"
// reads accept a whole number or the name of an id constant (KzIdConst). Flags accept
// true/false and the numbers 0 and 1, the two forms the tables use.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/legacy/Data/KzDataError.hpp"

class KzDataRecord {
public:
    KzDataRecord(std::string file, const nlohmann::json& value, std::string path = {});

    const nlohmann::json& json() const { return *value_; }
    const std::string& file() const { return origin_->file; }
    // "" for the document itself, else "key.sub[2]".
    const std::string& path() const;

    // The row key of a member named `key_text` of a table record (the member is `row`): a
    // decimal whole number, else a defined constant's name; anything else fails, naming the row.
    static int64_t key_of(const std::string& key_text, const KzDataRecord& row);

    bool is_object() const { return value_->is_object(); }
    bool is_array() const { return value_->is_array(); }
    bool is_null() const { return value_->is_null(); }
    // Members of an object or entries of an array (fails for any other value).
    size_t size() const;

    // --- this value, typed ---
    int64_t as_int() const;
    double as_number() const;
    bool as_bool() const;
    const std::string& as_string() const;
    // A whole number, or an id constant's name resolved through KzIdConst. A name that no
    // constant defines fails, naming the cell.
    int64_t as_id() const;
    // A whole number or a defined constant's name; an undefined name fails (row keys).
    int64_t as_key() const;
    std::vector<int64_t> as_int_list() const;
    std::vector<int64_t> as_id_list() const;
    std::vector<double> as_number_list() const;
    std::vector<std::string> as_string_list() const;

    // --- members and entries ---
    bool has(std::string_view key) const;
    // The member `key` of this object; fails when this is not an object or lacks it.
    KzDataRecord field(std::string_view key) const;
    // Entry i of this array; fails when this is not an array or is too short.
    KzDataRecord at(size_t i) const;
    // Checks this is an array (of exactly `count` entries when count >= 0) and answers it.
    const KzDataRecord& require_array(long count = -1) const;
    const KzDataRecord& require_object() const;
    // Runs fn on every entry of this array, in order.
    void for_each(const std::function<void(const KzDataRecord&)>& fn) const;
    // Runs fn on every member of this object, in key text order.
    void for_each_member(const std::function<void(const std::string& key, const KzDataRecord&)>& fn) const;

    // --- required members, typed (shorthands for field(key).as_...) ---
    int64_t require_int(std::string_view key) const { return field(key).as_int(); }
    double require_number(std::string_view key) const { return field(key).as_number(); }
    bool require_bool(std::string_view key) const { return field(key).as_bool(); }
    std::string require_string(std::string_view key) const { return field(key).as_string(); }
    int64_t require_id(std::string_view key) const { return field(key).as_id(); }
    std::vector<int64_t> require_int_list(std::string_view key) const { return field(key).as_int_list(); }
    std::vector<int64_t> require_id_list(std::string_view key) const { return field(key).as_id_list(); }
    std::vector<double> require_number_list(std::string_view key) const {
        return field(key).as_number_list();
    }
    std::vector<std::string> require_string_list(std::string_view key) const {
        return field(key).as_string_list();
    }

    // --- optional members: absent or null gives nothing; present but mistyped fails ---
    std::optional<int64_t> optional_int(std::string_view key) const;
    std::optional<double> optional_number(std::string_view key) const;
    std::optional<bool> optional_bool(std::string_view key) const;
    std::optional<std::string> optional_string(std::string_view key) const;

    // Raises KzDataError for this value with `what` as the reason.
    [[noreturn]] void fail(const std::string& what) const;

private:
    // What every record of one document shares: the file, the document and its own path.
    struct Origin {
        std::string file;
        const nlohmann::json* root;
        std::string base;
    };
    KzDataRecord(std::shared_ptr<const Origin> origin, const nlohmann::json* value)
        : origin_(std::move(origin)), value_(value) {}
    // The member `key` of this object; nullptr when this is no object or lacks it.
    const nlohmann::json* member(std::string_view key) const;
    // The path of a member or entry of this value.
    std::string sub_path(std::string_view key) const;
    std::string sub_path(size_t index) const;
    std::shared_ptr<const Origin> origin_;
    const nlohmann::json* value_;
    mutable std::string path_;
    mutable bool path_known_ = false;
};
