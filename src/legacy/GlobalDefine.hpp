#pragma once
// The game layer's global constants that the UI toolkit needs: touch priorities and the
// z-orders of a scene's screen layers. The touch registration ignores priorities (layers
// see touches in drawing order), so they only have to be distinct; the z-orders are
// ordered bottom to top.
inline constexpr int TOUCH_LAYER_GUIDE = -200;
inline constexpr int TOUCH_LAYER_TOP = -180;
inline constexpr int TOUCH_LAYER_TIPS = -160;
inline constexpr int TOUCH_LAYER_VIEW = -140;
inline constexpr int TOUCH_LAYER_UI = -120;
inline constexpr int TOUCH_LAYER_BATTLE = -110;
inline constexpr int TOUCH_LAYER_GAMEPAD = -100;
inline constexpr int TOUCH_LAYER_MAP = -80;

inline constexpr int SHOW_LAYER_MAP = 10;
inline constexpr int SHOW_LAYER_GAMEPAD = 20;
inline constexpr int SHOW_LAYER_UI = 30;
inline constexpr int SHOW_LAYER_VIEW = 40;
inline constexpr int SHOW_LAYER_TIPS = 50;
inline constexpr int SHOW_LAYER_TOP = 60;

// Further z-orders of other subsystems: the tutorial's guide layers lie above the HUD and
// the windows, and a window's own pop-up above the tips; neither gets a layer of its own.
inline constexpr int SHOW_LAYER_GUIDE = 55;
inline constexpr int SHOW_LAYER_POP = 58;

// Scroll orientations and rest edges of the clipped lists (compared only for equality).
inline constexpr int MOVE_ORIENT_HORI = 1;
inline constexpr int MOVE_ORIENT_VERT = 2;
inline constexpr int MOVE_ORIENT_PAGE = 3;
inline constexpr int BENCH_MARK_LEFT = 1;
inline constexpr int BENCH_MARK_RIGHT = 2;
inline constexpr int BENCH_MARK_TOP = 3;
inline constexpr int BENCH_MARK_BOTTOM = 4;

// The colour of the floating messages (r, g, b).
inline constexpr int ATTR_LABEL_COLOR2_R = 255;
inline constexpr int ATTR_LABEL_COLOR2_G = 236;
inline constexpr int ATTR_LABEL_COLOR2_B = 139;

// Stage kinds (the StageType column of the stage table). Normal stages are 0 or 1; the server
// reports a normal stage as STAGE_TYPE_NORMAL, which is also the town scene type. The two daily
// kinds differ from every kind the stage table uses (0 to 7 and 9).
inline constexpr int STAGE_TYPE_NORMAL = 0;
inline constexpr int STAGE_TYPE_ELITE = 2;
inline constexpr int STAGE_TYPE_MOW = 3;  // demon-king stages
inline constexpr int STAGE_TYPE_TANGSHENG = 10;
inline constexpr int STAGE_TYPE_QISHIER = 11;

// The result byte of a reply that succeeds or fails (the gift-code reply, among others):
// NET_RET_SUCC success, NET_RET_FAIL_TYPE a request of an unknown kind (an invalid gift code);
// any other value is another failure.
inline constexpr int NET_RET_SUCC = 0;
inline constexpr int NET_RET_FAIL_TYPE = 1;

// The top VIP level: the VIP levels run from 0 to MAX_VIP_LV.
inline constexpr int MAX_VIP_LV = 15;

// The most roles an account may create on one server (the game server holds the same limit).
inline constexpr int MAX_CREATE_ROLE_NUM = 6;

// Item save types and container types as the game server sends them. Only the save type
// ITEM_ST_EQUIP carries the equipment part of an item block; BACKPACK_TYPE_BAG is the bag
// (100 cells) and BACKPACK_TYPE_EQUIP a partner's equipment list.
inline constexpr int ITEM_ST_NORMAL = 1;
inline constexpr int ITEM_ST_EQUIP = 2;
inline constexpr int BACKPACK_TYPE_BAG = 1;
inline constexpr int BACKPACK_TYPE_EQUIP = 2;
// Bag cells are numbered 1 to BAG_CELL_COUNT.
inline constexpr int BAG_CELL_COUNT = 100;
