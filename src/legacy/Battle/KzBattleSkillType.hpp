#pragma once
// The kind of a skill by its symbol: the normal chain, the jump attack, every other skill.
namespace KzBattleSkillType {

inline constexpr int NORMAL = 1;  // 210, 220, 230
inline constexpr int MAGIC = 2;
inline constexpr int JUMP = 3;  // 107

inline int get_type_by_symbol(int symbol) {
    if (symbol == 210 || symbol == 220 || symbol == 230) return NORMAL;
    if (symbol == 107) return JUMP;
    return MAGIC;
}

}  // namespace KzBattleSkillType
