#pragma once
// User-interface texts by key. The main texts (zh_CN) are the ones the game reads; the
// en_US and zh_HK fragments hold twelve keys each and are loaded by no module.
#include <map>
#include <optional>
#include <string>

class KzStr {
public:
    using Table = std::map<std::string, std::string>;

    // The main text of the key; nothing when the table lacks it.
    static std::optional<std::string> get(const std::string& key);
    // The key's text, or "" when it has none.
    static std::string text(const std::string& key) { return get(key).value_or(""); }
    // Attribute code (its name, "MAX_HP") to the attribute's display name.
    static const Table& ATTR_SEND_FLAG_STR();
    // The attribute's name, "" for a code without one.
    static std::string attr_name(const std::string& code);

    static const Table& zh_CN();
    static const Table& en_US();
    static const Table& zh_HK();
};
