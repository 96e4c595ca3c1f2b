#pragma once
// A checked view of one value of a data module's JSON document: it knows the file and the
// path of the value, so every typed read that fails raises KzDataError naming both.
// Table loaders read each row through it; nothing they build escapes when a read fails.
//
// The records of one document share it, as read (a korin::JsonTree over the file's text, so
// a table reads its cells straight from the reader's values), and keep it alive. A record
// made from a library document reads a tree copied from it. A record's path is worked out
// from the document only when it is asked for (an error, a key record), so reading a table
// builds no path texts. Looking up a member by the same name text again (a table's loader
// reading the same column of every row) first tries the place the name was found last.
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
#include <utility>
#include <vector>

#include "platform/native/JsonTree.hpp"
#include "src/legacy/Data/KzDataError.hpp"

class KzDataRecord {
public:
    KzDataRecord(std::string file, const nlohmann::json& value, std::string path = {});
    KzDataRecord(std::string file, std::shared_ptr<const korin::JsonTree> document, std::string path = {});

    // The value as a library document (a copy).
    nlohmann::json json() const { return tree().to_json(value_); }
    const std::string& file() const { return origin_->file; }
    // "" for the document itself, else "key.sub[2]".
    const std::string& path() const;

    // The row key of a member named `key_text` of a table record (the member is `row`): a
    // decimal whole number, else a defined constant's name; anything else fails, naming the row.
    static int64_t key_of(const std::string& key_text, const KzDataRecord& row);

    bool is_object() const { return kind() == korin::JsonTree::Kind::object; }
    bool is_array() const { return kind() == korin::JsonTree::Kind::array; }
    bool is_null() const { return kind() == korin::JsonTree::Kind::null; }
    // Members of an object or entries of an array (fails for any other value).
    size_t size() const;

    // --- this value, typed ---
    int64_t as_int() const;
    double as_number() const;
    bool as_bool() const;
    std::string as_string() const;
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
    // Runs fn(const KzDataRecord&) on every entry of this array, in order.
    template <class Fn>
    void for_each(Fn&& fn) const {
        require_array();
        for (size_t i = 0; i < tree().size(value_); ++i) fn(KzDataRecord(origin_, tree().entry(value_, i)));
    }
    // Runs fn(const std::string& key, const KzDataRecord&) on every member of this object,
    // in key text order.
    template <class Fn>
    void for_each_member(Fn&& fn) const {
        require_object();
        std::string key;
        for (size_t i = 0; i < tree().size(value_); ++i) {
            key.assign(tree().key(value_, i));
            fn(std::as_const(key), KzDataRecord(origin_, tree().member(value_, i)));
        }
    }

    // --- required members, typed (shorthands for field(key).as_...) ---
    int64_t require_int(std::string_view key) const { return int_at(required(key)); }
    double require_number(std::string_view key) const { return number_at(required(key)); }
    bool require_bool(std::string_view key) const { return bool_at(required(key)); }
    std::string require_string(std::string_view key) const { return std::string(text_at(required(key))); }
    int64_t require_id(std::string_view key) const { return id_at(required(key)); }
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
    using Index = korin::JsonTree::Index;
    // What every record of one document shares: the file, the document and its own path.
    struct Origin {
        std::string file;
        std::shared_ptr<const korin::JsonTree> tree;
        std::string base;
    };
    KzDataRecord(std::shared_ptr<const Origin> origin, Index value)
        : origin_(std::move(origin)), value_(value) {}
    const korin::JsonTree& tree() const { return *origin_->tree; }
    korin::JsonTree::Kind kind() const { return tree().kind(value_); }
    // The member `key` of this object; npos when this is no object or lacks it.
    Index member(std::string_view key) const;
    // The member `key` of this object, or the error that names what is wrong.
    Index required(std::string_view key) const;
    // Value v of this record's document read as as_int() etc. read this one; a fault names v.
    int64_t int_at(Index v) const;
    double number_at(Index v) const;
    bool bool_at(Index v) const;
    std::string_view text_at(Index v) const;
    int64_t id_at(Index v) const;
    [[noreturn]] void fail_at(Index v, const std::string& what) const;
    // The path of a member or entry of this value.
    std::string sub_path(std::string_view key) const;
    std::string sub_path(size_t index) const;
    std::shared_ptr<const Origin> origin_;
    Index value_;
    mutable std::string path_;
    mutable bool path_known_ = false;
};
