#pragma once
// The numbers that name a model's animation clips and a fighter's skills. 1xx are the
// body's own actions, 2x0 the normal attack chain, 3x0 the skills with 3x1 (and 3x2) as
// their second (and third) parts. Symbols without a name here (110, 312, 322, 342) are
// clip keys like the named ones.
namespace KzBattleSymbol {

inline constexpr int IDLE = 100;
inline constexpr int WALK = 101;
inline constexpr int UNDER_ATTACK = 102;
inline constexpr int LAY_DOWN = 103;
inline constexpr int BREATH = 104;
inline constexpr int JUMP = 105;
inline constexpr int JUMP_DOWN = 106;
inline constexpr int JUMP_ATTACK = 107;
inline constexpr int HIT_FLY = 108;
inline constexpr int EFFECT = 109;
inline constexpr int ATTACK1 = 210;
inline constexpr int ATTACK2 = 220;
inline constexpr int ATTACK3 = 230;
inline constexpr int MAGIC1 = 310;
inline constexpr int MAGIC11 = 311;
inline constexpr int MAGIC2 = 320;
inline constexpr int MAGIC21 = 321;
inline constexpr int MAGIC3 = 330;
inline constexpr int MAGIC31 = 331;
inline constexpr int MAGIC4 = 340;
inline constexpr int MAGIC41 = 341;
inline constexpr int MAGIC5 = 350;
inline constexpr int MAGIC51 = 351;

}  // namespace KzBattleSymbol
