#pragma once
// The attribute codes: the one vocabulary by which the game server and the client name a
// character's attributes. Value packets carry a code as an unsigned 16-bit number and its value
// as a signed 32-bit number. The numbers are ours (1 to 78, in the order of the code list) and
// never change once a server speaks them; the names are the keys of the locale table of
// attribute names.
//
// The codes live in a namespace because several bare names (HP, SILVER, XIUWEI) already name
// resources in the game layer.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// X(number, NAME) for every code, in the order of the code list.
#define KZ_ATTR_CODES(X)  \
    X(1, LV)              \
    X(2, JOB)             \
    X(3, HP)              \
    X(4, POWER)           \
    X(5, SPEED)           \
    X(6, SEX)             \
    X(7, EXP)             \
    X(8, DOUBLE_EXP)      \
    X(9, LIMIT_EXP)       \
    X(10, VIP)            \
    X(11, REPUTATION)     \
    X(12, GS)             \
    X(13, LEVEL_UP_EXP)   \
    X(14, PY_NEXT_EXP)    \
    X(15, PY_LEVEL)       \
    X(16, PTN_LOCATE)     \
    X(17, INHERIT)        \
    X(18, INHERITED)      \
    X(19, PY_OVER_EXP)    \
    X(20, WEAPON)         \
    X(21, CLOTH)          \
    X(22, HORSE)          \
    X(23, WEAPON_UPGRADE) \
    X(24, CLOTH_UPGRADE)  \
    X(25, PTN_STATE)      \
    X(26, GOLD)           \
    X(27, BIND_GOLD)      \
    X(28, SILVER)         \
    X(29, BIND_SILVER)    \
    X(30, PAY_GOLD)       \
    X(31, ATHLETIC_RANK)  \
    X(32, XIUWEI)         \
    X(33, ZHANYI)         \
    X(34, JINGJIE)        \
    X(35, XINFA)          \
    X(36, SRC_DEPLOY)     \
    X(37, DST_DEPLOY)     \
    X(38, HIT_LEVEL)      \
    X(39, CRITICAL_LEVEL) \
    X(40, PARRY_LEVEL)    \
    X(41, IGNORE_LEVEL)   \
    X(42, BLOCK_LEVEL)    \
    X(43, MAX_HP)         \
    X(44, MELEE_ATK)      \
    X(45, MELEE_DEF)      \
    X(46, MAGIC_ATK)      \
    X(47, MAGIC_DEF)      \
    X(48, CRITICAL_RATE)  \
    X(49, PARRY_RATE)     \
    X(50, BLOCK_RATE)     \
    X(51, HIT_RATE)       \
    X(52, IGNORE_RATE)    \
    X(53, ATK_SPEED)      \
    X(54, MOMENTUM)       \
    X(55, CRITICAL)       \
    X(56, CRITICAL_ATK)   \
    X(57, CRITICAL_DEF)   \
    X(58, SUNDER_ARMOR)   \
    X(59, AVOID_INJURY)   \
    X(60, MP)             \
    X(61, MAX_MP)         \
    X(62, STR)            \
    X(63, STA)            \
    X(64, INT)            \
    X(65, DEX)            \
    X(66, PY_STR)         \
    X(67, PY_STA)         \
    X(68, PY_INT)         \
    X(69, PY_DEX)         \
    X(70, PY_HORSE_EXP)   \
    X(71, GUILD_ID)       \
    X(72, GUILD_POSITION) \
    X(73, REALM)          \
    X(74, LOGIN_DAY)      \
    X(75, ACHIEVE_TITLE)  \
    X(76, STATION)        \
    X(77, DEPLOY_ID)      \
    X(78, ACTIVITY_ID)

namespace KzAttrCode {

#define KZ_ATTR_CODE_CONSTANT(number, NAME) inline constexpr uint16_t NAME = number;
KZ_ATTR_CODES(KZ_ATTR_CODE_CONSTANT)
#undef KZ_ATTR_CODE_CONSTANT

struct Entry {
    uint16_t code;
    std::string_view name;
};

// Every code with its name, in the order of the code list.
std::span<const Entry> all();
// "MAX_HP" for MAX_HP; nothing for a number that is no code.
std::optional<std::string_view> name_of(uint16_t code);
// MAX_HP for "MAX_HP"; nothing for a text that names no code.
std::optional<uint16_t> code_of(std::string_view name);
// The attribute's display name from the locale texts; "" for a code without one.
std::string display_name(uint16_t code);

}  // namespace KzAttrCode
