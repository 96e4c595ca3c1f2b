#pragma once
// The partner kind of a fighter record, as the game server writes it.
inline constexpr int PARTNER_TYPE_PLAYER = 1;   // a player's character
inline constexpr int PARTNER_TYPE_MONSTER = 2;  // a monster
inline constexpr int PARTNER_TYPE_BROTHER = 3;  // a hired companion
