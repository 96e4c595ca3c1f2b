#pragma once
// The escort mode's constants shared with the robbery battle and the game server.

// The escort-robbing stage.
inline constexpr int QUJING_RES_ID = 10007;
