#pragma once
// The registry of the game data's id constants ("SYS_DAILY_SIGN", "PI_10000_1", "II_DI_52",
// "IK2_EQUIP_WEAPON" ...). The id-constant modules (define_*.json) define them when they
// load; tables write keys and id cells by constant name and resolve them here at load.
// A name is defined once; a second definition with another value is refused, so two
// modules can never disagree silently. Values are whole numbers (they travel in packets
// as unsigned 32-bit fields, so int64_t holds every one).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class KzIdConst {
public:
    // Defines `name` as `value`. Answers false (and changes nothing) when the name already
    // holds a different value; the same value again is accepted.
    static bool define(const std::string& name, int64_t value);
    // The value of a defined constant; nothing when the name is not defined.
    static std::optional<int64_t> resolve(std::string_view name);
    static bool is_defined(std::string_view name) { return resolve(name).has_value(); }
    // Every constant whose name starts with `prefix`, in name order.
    static std::vector<std::pair<std::string, int64_t>> group(std::string_view prefix);
    // Forgets every constant (tests start from nothing; the boot never calls it).
    static void clear();

    // Loads the id-constant module `module_name` ("define_open", "legacy.Data.define_open"):
    // a JSON object of constant name -> whole number. Every constant is defined, or, when a
    // value is not a whole number or clashes with an existing definition, nothing is and
    // KzDataError names the file and the constant. Answers the module's constants.
    static std::map<std::string, int64_t> load_module(std::string_view module_name);
};
