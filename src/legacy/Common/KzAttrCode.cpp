/*
 * Turns attribute codes into names and back through one constexpr table expanded from
 * KZ_ATTR_CODES. The compile-time checks hold up the direct indexing in name_of, on which
 * display_name builds, while code_of scans the names.
 */
#include "src/legacy/Common/KzAttrCode.hpp"

#include <array>

#include "src/legacy/Locale/KzStr.hpp"

namespace KzAttrCode {
namespace {

#define KZ_ATTR_CODE_ENTRY(number, NAME) Entry{number, #NAME},
constexpr std::array kEntries{KZ_ATTR_CODES(KZ_ATTR_CODE_ENTRY)};
#undef KZ_ATTR_CODE_ENTRY

static_assert(kEntries.size() == 78);

// The numbers follow the list (1 to 78), so they are distinct and a code is its own index + 1.
constexpr bool numbered_in_order() {
    for (size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].code != i + 1) return false;
    return true;
}
static_assert(numbered_in_order());

}  // namespace

std::span<const Entry> all() {
    return kEntries;
}

std::optional<std::string_view> name_of(uint16_t code) {
    if (code < 1 || code > kEntries.size()) return std::nullopt;
    // Code 43 reads index 42, MAX_HP. Code 0 must be turned away first, since 0 - 1 would index
    // far outside the table.
    return kEntries[code - 1].name;
}

std::optional<uint16_t> code_of(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return e.code;
    return std::nullopt;
}

std::string display_name(uint16_t code) {
    const auto name = name_of(code);
    return name ? KzStr::attr_name(std::string(*name)) : std::string();
}

}  // namespace KzAttrCode
