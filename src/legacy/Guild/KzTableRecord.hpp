#pragma once
// One record of a guild table (a guild, a member, a contributor): its fields by name, each a
// number or a text, and the column templates a table shows records with.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class KzTableRecord {
public:
    void set(const std::string& key, int64_t value) { fields_[key] = value; }
    void set(const std::string& key, std::string value) { fields_[key] = std::move(value); }
    void set(const std::string& key, const char* value) { fields_[key] = std::string(value); }
    bool has(const std::string& key) const { return fields_.count(key) != 0; }
    // The number of the field; nothing when it is absent or a text.
    std::optional<int64_t> number(const std::string& key) const;
    // The field as shown: a text as it is, a number in decimal, an absent field empty.
    std::string text(const std::string& key) const;

private:
    std::map<std::string, std::variant<int64_t, std::string>> fields_;
};

using KzTableRecordPtr = std::shared_ptr<KzTableRecord>;
using KzTableRecords = std::vector<KzTableRecordPtr>;

// One column of a table: the record field it shows, its header text, its size in pixels and
// the colour id of its data cells (the default colour when none).
struct KzTableColumn {
    std::string key;
    std::string title;
    double width = 0;
    double height = 46;
    std::optional<int> color;
};

using KzTableHeader = std::vector<KzTableColumn>;
