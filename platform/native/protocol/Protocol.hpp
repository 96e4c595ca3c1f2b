/*
 * Gives compile-time names to the numbers that tell packets apart, together with the four event
 * codes the socket reports through the same int. An incoming packet's type reaches the registered
 * handler through Socket::deliver, where it can be compared directly with these constants;
 * connection events take the same route with values above 0xFFFF. The numbers follow no fixed
 * request-to-reply distance, so a reply has to be found by name and not computed from the request.
 * The functions in the protocol namespace turn a number back into its name for logs and tell
 * whether the table holds it.
 */
#pragma once
// The protocol constant table: one number per packet type, shared by the client and the local
// stand-in servers, and the names of the socket's connection events. A packet type travels as 16
// bits; every number here is distinct (Protocol.cpp checks it at compile time).
//
// Numbering: one block of 100 per feature family, starting at 100, where requests
// (PT_) start at +1, login and upkeep messages (SPT_) at +31 and server messages (ST_) at +51; the
// PvP centre's messages live at 9000 (CTW_, client to centre) and 9100 (WTC_, centre to client).
// Values are stable: a new name takes a free number in its block, and no number is ever reused.
// Constants stay in the global namespace because the game layer uses them bare.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/native/SocketEvents.hpp"

// Connection events arrive through the packet path but never travel on the wire; the socket
// owns their codes (above every 16-bit packet type) and these names are the same numbers.
constexpr int CONNECT_SUCCESS = korin::CONNECT_SUCCESS;
// A separate variable from korin::CONNECT_FAIL with the same value. Code inside namespace korin
// finds korin's constant first, but a using-directive for korin at global scope makes the bare
// name ambiguous, because lookup then sees two different variables.
constexpr int CONNECT_FAIL = korin::CONNECT_FAIL;
// An int because 0x10003 (65539) does not fit in 16 bits: stored in a uint16_t it would wrap to 3
// and no longer match the event.
constexpr int CONNECT_DISCON = korin::CONNECT_DISCON;
// Counted by frame, not by write: when a single write carries two queued packets out completely,
// the socket queues two of these. Frames dropped with a lost link get none.
constexpr int CONNECTION_SENDED = korin::CONNECTION_SENDED;

// 100..199: Login road and connection upkeep
constexpr uint16_t PT_CLIENT_RECONNECT = 101;
// Names and numbers in this block rise alphabetically within a prefix. A new request still takes a
// free number such as 107, even where that breaks the alphabet, because inserting it in place
// would shift the numbers after it.
constexpr uint16_t PT_CREATE_PLAYER = 102;
constexpr uint16_t PT_DELETE_PLAYER = 103;
constexpr uint16_t PT_GET_PLAYERLIST = 104;
constexpr uint16_t PT_LOGIN_ROLE = 105;
constexpr uint16_t PT_PING = 106;
// This is the one block that uses the SPT_ range. Distances to the namesake differ even here:
// PT_PING 106 to SPT_PING 136 is 30, while PT_DELETE_PLAYER 103 to SPT_DELETE_PLAYER 134 is 31.
constexpr uint16_t SPT_ALLOW_CREATE = 131;
constexpr uint16_t SPT_CLIENT_RECONNECT = 132;
constexpr uint16_t SPT_CREATE_PLAYER_ERR = 133;
constexpr uint16_t SPT_DELETE_PLAYER = 134;
constexpr uint16_t SPT_HINT_TEXT = 135;
constexpr uint16_t SPT_PING = 136;
constexpr uint16_t SPT_QUERY_LOGIN_QUEUE = 137;
constexpr uint16_t SPT_RELOGIN = 138;
constexpr uint16_t SPT_SERVER_NOTSTART = 139;
constexpr uint16_t ST_GAMESERVER_INFO = 151;
constexpr uint16_t ST_GAMESTART = 152;
constexpr uint16_t ST_LOGIN_QUEST_ROLE = 153;

// 200..299: World: entering, teleports, area of interest, values, stage lists
constexpr uint16_t PT_BATTLEFIELD_STAGE_LIST = 201;
// The stage-list requests lie at uneven distances from their ST_ namesakes: 202 to 256 is 54, 208
// to 266 is 58 and 211 to 271 is 60.
constexpr uint16_t PT_ELITE_STAGE_LIST = 202;
constexpr uint16_t PT_GET_ALL_NPC = 203;
constexpr uint16_t PT_JOIN_GAME = 204;
constexpr uint16_t PT_MW_STAGE_LIST = 205;
constexpr uint16_t PT_NTF_TELEPORT_COMPLETE = 206;
constexpr uint16_t PT_PLAYER_MOVE = 207;
constexpr uint16_t PT_QISHIER_STAGE_LIST = 208;
constexpr uint16_t PT_REQ_TELEPORT_BY_RESID = 209;
constexpr uint16_t PT_STAGE_LIST_BY_RESID = 210;
constexpr uint16_t PT_TANGSHENG_STAGE_LIST = 211;
constexpr uint16_t ST_ALL_EXIT = 251;
constexpr uint16_t ST_ALL_MON = 252;
constexpr uint16_t ST_ALL_NPC = 253;
constexpr uint16_t ST_ALL_PARTNER_NVAL = 254;
constexpr uint16_t ST_BATTLEFIELD_STAGE_LIST = 255;
constexpr uint16_t ST_ELITE_STAGE_LIST = 256;
constexpr uint16_t ST_ENTER_SCENE = 257;
constexpr uint16_t ST_JOIN_GAME_END = 258;
constexpr uint16_t ST_LEVEL_UP = 259;
constexpr uint16_t ST_MW_STAGE_LIST = 260;
constexpr uint16_t ST_NTF_TELEPORT = 261;
constexpr uint16_t ST_OBJ_LEAVE = 262;
constexpr uint16_t ST_OBJ_MOVE = 263;
constexpr uint16_t ST_PARTNER_VAL = 264;
constexpr uint16_t ST_PLAYER_ENTER_AOI = 265;
constexpr uint16_t ST_QISHIER_STAGE_LIST = 266;
constexpr uint16_t ST_SET_NVAL = 267;
constexpr uint16_t ST_SET_VAL = 268;
// The closest name to PT_EXIT_STAGE, although that request is 304 in the next block: related
// messages need not share a block.
constexpr uint16_t ST_STAGE_EXIT_ERR = 269;
constexpr uint16_t ST_STAGE_LIST_BY_RESID = 270;
constexpr uint16_t ST_TANGSHENG_STAGE_LIST = 271;

// 300..399: Stages and battles
constexpr uint16_t PT_BATTLE_CMD = 301;
constexpr uint16_t PT_BATTLE_READY = 302;
constexpr uint16_t PT_ENTER_STAGE = 303;
constexpr uint16_t PT_EXIT_STAGE = 304;
constexpr uint16_t PT_STAGE_PASS = 305;
constexpr uint16_t PT_STAGE_SELECT_REWARD = 306;
constexpr uint16_t ST_BATTLE_ADD_ROLE = 351;
constexpr uint16_t ST_BATTLE_ASSIST = 352;
constexpr uint16_t ST_BATTLE_DEL_ROLE = 353;
constexpr uint16_t ST_BATTLE_DRIVE = 354;
constexpr uint16_t ST_BATTLE_READY = 355;
constexpr uint16_t ST_ENTER_STAGE = 356;
// A different number from ST_ENTER_STAGE (356), so a handler that matches 356 alone never reacts
// to this message.
constexpr uint16_t ST_ENTER_STAGE_ERROR = 357;
constexpr uint16_t ST_ENTER_WORLDBOSS = 358;
constexpr uint16_t ST_PVP_CMD = 359;
constexpr uint16_t ST_STAGE_PASS = 360;
constexpr uint16_t ST_STAGE_SELECT_REWARD = 361;
constexpr uint16_t ST_STAGE_SHOW_REWARD = 362;

// 400..499: Session upkeep: counters and the wait overlay
constexpr uint16_t ST_REMOVE_WAIT = 451;
// This block has no PT_ names. Server messages start at 451 all the same, which leaves 401 to 430
// free for requests.
constexpr uint16_t ST_SEND_ALL_CNT_CTRL = 452;
constexpr uint16_t ST_SEND_ONE_CNT_CTRL = 453;

// 500..599: Bag, equipment and other players
constexpr uint16_t PT_ADJUST_ITEM = 501;
// Matches ST_DELETE_ITEM at 553, a step of 51, while PT_UNEQUIP_ITEM (506) matches 558, a step of
// 52. PT_ADJUST_ITEM has no ST_ namesake.
constexpr uint16_t PT_DELETE_ITEM = 502;
constexpr uint16_t PT_EQUIP_ITEM = 503;
constexpr uint16_t PT_GET_PLAYER_DETAILS = 504;
constexpr uint16_t PT_PTN_INVITE = 505;
constexpr uint16_t PT_UNEQUIP_ITEM = 506;
constexpr uint16_t PT_USE_ITEM = 507;
constexpr uint16_t ST_BAG_VALID = 551;
constexpr uint16_t ST_CREATE_ITEM = 552;
constexpr uint16_t ST_DELETE_ITEM = 553;
constexpr uint16_t ST_EQUIP_ITEM = 554;
constexpr uint16_t ST_ITEM_BAG = 555;
constexpr uint16_t ST_OTHER_ALL_PTN = 556;
constexpr uint16_t ST_PTN_CAN_INVITE = 557;
constexpr uint16_t ST_UNEQUIP_ITEM = 558;

// 600..699: Forge: strengthening, inlay, engraving
constexpr uint16_t PT_ENGRAVE = 601;
constexpr uint16_t PT_INLAY = 602;
constexpr uint16_t PT_INLAY_INFO = 603;
constexpr uint16_t PT_INLAY_STONE_MERGE = 604;
constexpr uint16_t PT_INLAY_UPGRADE = 605;
constexpr uint16_t PT_STRENGTHEN = 606;
// Has no PT_ namesake, and by taking 651 it moves the rest along by one: PT_ENGRAVE 601 matches
// ST_ENGRAVE 652 and PT_INLAY_UPGRADE 605 matches 656, a step of 51.
constexpr uint16_t ST_BUILD_EQUIP = 651;
constexpr uint16_t ST_ENGRAVE = 652;
constexpr uint16_t ST_INLAY = 653;
constexpr uint16_t ST_INLAY_INFO = 654;
constexpr uint16_t ST_INLAY_STONE_MERGE = 655;
constexpr uint16_t ST_INLAY_UPGRADE = 656;
constexpr uint16_t ST_STRENGTHEN_INFO = 657;

// 700..799: Skills
constexpr uint16_t PT_SKILL_GET_LIST = 701;
constexpr uint16_t PT_SKILL_UPGRADE = 702;
constexpr uint16_t ST_SKILL_GET_LIST = 751;
constexpr uint16_t ST_SKILL_UPGRADE = 752;

// 800..899: Fate orbs
constexpr uint16_t PT_DESTINY_EQUIP_INFO = 801;
constexpr uint16_t PT_DESTINY_GAZE_STAR = 802;
constexpr uint16_t PT_DESTINY_GOLD_STAGE = 803;
constexpr uint16_t PT_DESTINY_INFO = 804;
constexpr uint16_t PT_DESTINY_MOVE = 805;
constexpr uint16_t PT_DESTINY_ONEKEY_GAZESTAR = 806;
constexpr uint16_t PT_DESTINY_ONEKEY_MERGE = 807;
constexpr uint16_t ST_DESTINY_EQUIP_INFO = 851;
constexpr uint16_t ST_DESTINY_GAZE_STAR = 852;
constexpr uint16_t ST_DESTINY_GOLD_STAGE = 853;
constexpr uint16_t ST_DESTINY_INFO = 854;
constexpr uint16_t ST_DESTINY_MOVE = 855;
// Two server names resemble PT_DESTINY_ONEKEY_GAZESTAR (806), this one and 857, so
// PT_DESTINY_ONEKEY_MERGE (807) finds its namesake at 858 and not at 857.
constexpr uint16_t ST_DESTINY_ONEKEY_GAZESTAR_NEW = 856;
constexpr uint16_t ST_DESTINY_ONEKEY_GAZE_END = 857;
constexpr uint16_t ST_DESTINY_ONEKEY_MERGE = 858;

// 900..999: Costumes
constexpr uint16_t PT_DRESS_TAKE_OFF = 901;
constexpr uint16_t PT_DRESS_UP = 902;
constexpr uint16_t ST_DRESS_TAKE_OFF = 951;
constexpr uint16_t ST_DRESS_UP = 952;

// 1000..1099: Quests and daily quests
constexpr uint16_t PT_ACCEPT_QUEST = 1001;
constexpr uint16_t PT_CANCEL_QUEST = 1002;
constexpr uint16_t PT_COMPLETE_QUEST = 1003;
constexpr uint16_t PT_DAILY_QUEST_ACCEPT = 1004;
constexpr uint16_t PT_DAILY_QUEST_FINISH = 1005;
constexpr uint16_t PT_DAILY_QUEST_GIVEUP = 1006;
constexpr uint16_t PT_DAILY_QUEST_REFRERSH = 1007;
// Matches ST_DAILY_QUEST_UPDATE at 1054, 46 higher. The other four PT_DAILY_QUEST_ requests have
// no ST_ namesake.
constexpr uint16_t PT_DAILY_QUEST_UPDATE = 1008;
constexpr uint16_t ST_ACCEPT_QUEST = 1051;
constexpr uint16_t ST_CANCEL_QUEST = 1052;
constexpr uint16_t ST_COMPLETE_QUEST = 1053;
constexpr uint16_t ST_DAILY_QUEST_UPDATE = 1054;
constexpr uint16_t ST_NPC_DIALOG = 1055;
constexpr uint16_t ST_QUEST_LIST = 1056;
constexpr uint16_t ST_REFRESH_VALIDQUESTS = 1057;

// 1100..1199: Stage sweeps and practice
constexpr uint16_t PT_DRAW_PRACTICE_EXP = 1101;
constexpr uint16_t PT_HOOK_DO = 1102;
constexpr uint16_t PT_HOOK_OPEN = 1103;
// Adding 50 gives 1154, which is ST_HOOK_QUERY and not a namesake. PT_HOOK_OPEN, PT_HOOK_START and
// PT_HOOK_STOP do lie exactly 50 below theirs, so the pattern misleads here.
constexpr uint16_t PT_HOOK_SPEED_UP = 1104;
constexpr uint16_t PT_HOOK_START = 1105;
constexpr uint16_t PT_HOOK_STOP = 1106;
constexpr uint16_t PT_PRACTICE_TIME = 1107;
constexpr uint16_t ST_HOOK_BATTLE_INFO = 1151;
constexpr uint16_t ST_HOOK_FINISH = 1152;
constexpr uint16_t ST_HOOK_OPEN = 1153;
constexpr uint16_t ST_HOOK_QUERY = 1154;
constexpr uint16_t ST_HOOK_START = 1155;
constexpr uint16_t ST_HOOK_STOP = 1156;
constexpr uint16_t ST_PRACTICE_TIME = 1157;

// 1200..1299: Daily rewards: money tree, heart-demon trial, gold exchange, banquet, sign-in
constexpr uint16_t PT_BANQUET_CLOSE = 1201;
constexpr uint16_t PT_BANQUET_INFO = 1202;
constexpr uint16_t PT_BANQUET_OPEN = 1203;
constexpr uint16_t PT_BANQUET_PARTICIPATE = 1204;
constexpr uint16_t PT_BANQUET_REFRESH = 1205;
constexpr uint16_t PT_GOLD_TO_SILVER = 1206;
constexpr uint16_t PT_MONEY_TREE_ENTER = 1207;
constexpr uint16_t PT_REPORT_DONE = 1208;
constexpr uint16_t ST_BANQUET_CLOSE = 1251;
constexpr uint16_t ST_BANQUET_ID_BROADCAST = 1252;
constexpr uint16_t ST_BANQUET_ID_DELETE = 1253;
constexpr uint16_t ST_BANQUET_INFO = 1254;
constexpr uint16_t ST_BANQUET_OPEN = 1255;
constexpr uint16_t ST_BANQUET_PARTICIPATE = 1256;
// Sits between two namesakes of requests, so the step grows from 52 for PT_BANQUET_PARTICIPATE
// (1204 to 1256) to 53 for PT_BANQUET_REFRESH (1205 to 1258).
constexpr uint16_t ST_BANQUET_PARTICIPATE_CD = 1257;
constexpr uint16_t ST_BANQUET_REFRESH = 1258;
constexpr uint16_t ST_GOLD_TO_SILVER = 1259;
// Spelled with an underscore, unlike the MONEYTREE names in the guild block (2015, 2016, 2058,
// 2059). They are different messages, and a text search for one spelling misses the other.
constexpr uint16_t ST_MONEY_TREE_INFO = 1260;
constexpr uint16_t ST_MONEY_TREE_RESULT = 1261;
constexpr uint16_t ST_REPORT_INFO = 1262;
constexpr uint16_t ST_XINMO_INFO = 1263;
constexpr uint16_t ST_XINMO_RESULT = 1264;

// 1300..1399: Shop
constexpr uint16_t PT_GET_STORE_HISTORY = 1301;
constexpr uint16_t PT_GET_STORE_INFO = 1302;
constexpr uint16_t PT_NPCSHOP_BUYBACK_ITEM = 1303;
constexpr uint16_t PT_NPCSHOP_GET_SOLD_ITEMLIST = 1304;
constexpr uint16_t PT_NPCSHOP_SELL = 1305;
// The namesake ST_STORE_BUY is 1355, a step of 49, because PT_NPCSHOP_SELL (1305) has no ST_ name.
// Adding 50 to 1305 therefore lands on this request's namesake.
constexpr uint16_t PT_STORE_BUY = 1306;
constexpr uint16_t ST_GET_STORE_HISTORY = 1351;
constexpr uint16_t ST_GET_STORE_INFO = 1352;
constexpr uint16_t ST_NPCSHOP_BUYBACK_ITEM = 1353;
constexpr uint16_t ST_NPCSHOP_GET_SOLD_ITEMLIST = 1354;
constexpr uint16_t ST_STORE_BUY = 1355;

// 1400..1499: VIP
constexpr uint16_t PT_BUY_POWER = 1401;
constexpr uint16_t PT_STAGE_INCR_TIMES = 1402;
constexpr uint16_t PT_VIP_GET_GIFT = 1403;
constexpr uint16_t ST_STAGE_INCR_TIMES = 1451;
constexpr uint16_t ST_VIP_GET_GIFT = 1452;
constexpr uint16_t ST_VIP_GIFT_INFO = 1453;

// 1500..1599: VIP treasure hunt
constexpr uint16_t PT_VIP_TREASURE_ALL_RECORD = 1501;
// ST_VIP_TREASURE_BROADCAST takes 1552, so from here to the end of the requests the step to the
// namesake is 51: 1502 to 1553, up to 1506 to 1557.
constexpr uint16_t PT_VIP_TREASURE_ENTER = 1502;
constexpr uint16_t PT_VIP_TREASURE_LEAVE = 1503;
constexpr uint16_t PT_VIP_TREASURE_SEARCH = 1504;
constexpr uint16_t PT_VIP_TREASURE_SELF_RECORD = 1505;
constexpr uint16_t PT_VIP_TREASURE_STATUS = 1506;
constexpr uint16_t ST_VIP_TREASURE_ALL_RECORD = 1551;
constexpr uint16_t ST_VIP_TREASURE_BROADCAST = 1552;
constexpr uint16_t ST_VIP_TREASURE_ENTER = 1553;
constexpr uint16_t ST_VIP_TREASURE_LEAVE = 1554;
constexpr uint16_t ST_VIP_TREASURE_SEARCH = 1555;
constexpr uint16_t ST_VIP_TREASURE_SELF_RECORD = 1556;
constexpr uint16_t ST_VIP_TREASURE_STATUS = 1557;

// 1600..1699: Chat, system messages and GM
constexpr uint16_t PT_CHAT = 1601;
constexpr uint16_t PT_GMCMD = 1602;
constexpr uint16_t PT_SEND_GM = 1603;
constexpr uint16_t ST_CHAT = 1651;
constexpr uint16_t ST_CHAT_ANNOUNCE = 1652;
constexpr uint16_t ST_CHAT_NOTICE = 1653;
constexpr uint16_t ST_DELAY_MESSAGE = 1654;
constexpr uint16_t ST_MESSAGE = 1655;
constexpr uint16_t ST_SEND_LOOP_AN_LIST = 1656;
constexpr uint16_t ST_TEXT = 1657;

// 1700..1799: Friends and private chat
constexpr uint16_t PT_AGREE_ADD_FRIEND = 1701;
constexpr uint16_t PT_CHAT_HISTORY = 1702;
constexpr uint16_t PT_DELETE_RELATIONSHIP = 1703;
constexpr uint16_t PT_GET_FRIEND_LIST = 1704;
// The closest server name is ST_PRIVATE_CHAT (1755), without _ID, so a search for the full suffix
// finds this request alone.
constexpr uint16_t PT_PRIVATE_CHAT_ID = 1705;
constexpr uint16_t PT_REQUEST_FRIEND = 1706;
constexpr uint16_t ST_AGREE_ADD_FRIEND = 1751;
constexpr uint16_t ST_CHAT_HISTORY = 1752;
constexpr uint16_t ST_DELETE_RELATIONSHIP = 1753;
constexpr uint16_t ST_GET_FRIEND_LIST = 1754;
constexpr uint16_t ST_PRIVATE_CHAT = 1755;
constexpr uint16_t ST_REQUEST_FRIEND = 1756;
constexpr uint16_t ST_RESPONSE_FRIEND = 1757;
constexpr uint16_t ST_SEARCH_FRIEND = 1758;

// 1800..1899: Mail
constexpr uint16_t PT_DELETE_MAIL = 1801;
constexpr uint16_t PT_GET_MAIL_INFO = 1802;
constexpr uint16_t PT_GET_MAIL_ITEM = 1803;
constexpr uint16_t PT_GET_MAIL_LIST = 1804;
constexpr uint16_t PT_MARK_READED = 1805;
constexpr uint16_t PT_SEND_MAIL = 1806;
constexpr uint16_t ST_DELETE_MAIL = 1851;
constexpr uint16_t ST_MAIL_INFO = 1852;
constexpr uint16_t ST_MAIL_ITEM = 1853;
constexpr uint16_t ST_MAIL_LIST = 1854;
constexpr uint16_t ST_MARK_READED_LIST = 1855;
// Takes the number 50 above PT_SEND_MAIL (1806), whose namesake is 1857.
constexpr uint16_t ST_NOTIFY_NEW_MAIL = 1856;
constexpr uint16_t ST_SEND_MAIL = 1857;

// 1900..1999: Teams
constexpr uint16_t PT_TEAM_KICK_TEAM = 1901;
// This and the three requests after it, up to 1905, lie 55 below their ST_ namesakes, as 1902 to
// 1957 shows. PT_TEAM_KICK_TEAM and the two PT_TEAM_RETURN_ names have none.
constexpr uint16_t PT_TEAM_LEAVE_TEAM = 1902;
constexpr uint16_t PT_TEAM_RECRUIT_GET_INFO = 1903;
constexpr uint16_t PT_TEAM_REQUEST_INVITE_TEAM = 1904;
constexpr uint16_t PT_TEAM_REQUEST_JOIN_TEAM = 1905;
constexpr uint16_t PT_TEAM_RETURN_INVITE_TEAM = 1906;
constexpr uint16_t PT_TEAM_RETURN_JOIN_TEAM = 1907;
constexpr uint16_t ST_TEAM_ADD_MEMBER = 1951;
constexpr uint16_t ST_TEAM_CHANGE_LEADER = 1952;
constexpr uint16_t ST_TEAM_CREATE_BROADCASE = 1953;
constexpr uint16_t ST_TEAM_CREATE_TEAM = 1954;
constexpr uint16_t ST_TEAM_DELETE_TEAM = 1955;
constexpr uint16_t ST_TEAM_INFO = 1956;
constexpr uint16_t ST_TEAM_LEAVE_TEAM = 1957;
constexpr uint16_t ST_TEAM_RECRUIT_GET_INFO = 1958;
constexpr uint16_t ST_TEAM_REQUEST_INVITE_TEAM = 1959;
constexpr uint16_t ST_TEAM_REQUEST_JOIN_TEAM = 1960;

// 2000..2099: Guild
constexpr uint16_t PT_GUILD_ADD_CONTRIBUTION = 2001;
constexpr uint16_t PT_GUILD_APPLY = 2002;
constexpr uint16_t PT_GUILD_APPLY_CONFIRM = 2003;
constexpr uint16_t PT_GUILD_CHANGE_POSITION = 2004;
constexpr uint16_t PT_GUILD_CONTRIBUTION_LIST = 2005;
constexpr uint16_t PT_GUILD_CREATE = 2006;
constexpr uint16_t PT_GUILD_DISBAND = 2007;
constexpr uint16_t PT_GUILD_EXIT_MEMBER = 2008;
constexpr uint16_t PT_GUILD_INFO = 2009;
constexpr uint16_t PT_GUILD_KICK_MEMBER = 2010;
constexpr uint16_t PT_GUILD_LIST = 2011;
constexpr uint16_t PT_GUILD_MEMBER_LIST = 2012;
constexpr uint16_t PT_GUILD_SEARCH = 2013;
constexpr uint16_t PT_GUILD_UPDATE_INFO = 2014;
constexpr uint16_t PT_MONEYTREE_DETAIL = 2015;
// The fullest request range in the table: 16 of the 30 numbers from 2001 to 2030 are taken, and
// 2017 is the next free one.
constexpr uint16_t PT_MONEYTREE_OP = 2016;
// Several guild requests have no ST_ namesake, so the pairs lie closer than 50:
// PT_GUILD_CONTRIBUTION_LIST 2005 to 2051 is 46, and PT_GUILD_LIST 2011 to 2054 is 43.
constexpr uint16_t ST_GUILD_CONTRIBUTION_LIST = 2051;
constexpr uint16_t ST_GUILD_CREATE = 2052;
constexpr uint16_t ST_GUILD_INFO = 2053;
constexpr uint16_t ST_GUILD_LIST = 2054;
constexpr uint16_t ST_GUILD_MEMBER_LIST = 2055;
constexpr uint16_t ST_GUILD_SEARCH = 2056;
constexpr uint16_t ST_GUILD_STATUS = 2057;
constexpr uint16_t ST_MONEYTREE_DETAIL = 2058;
constexpr uint16_t ST_MONEYTREE_OP = 2059;

// 2100..2199: Leaderboards
constexpr uint16_t PT_RANK_KISS = 2101;
constexpr uint16_t PT_RANK_REQ = 2102;
// This is PT_RANK_KISS (2101) plus 50, yet the namesake of that request is ST_RANK_KISS at 2152.
constexpr uint16_t ST_RANK_ANS = 2151;
constexpr uint16_t ST_RANK_KISS = 2152;

// 2200..2299: Activities and gift codes
constexpr uint16_t PT_CDKEY_REQUEST = 2201;
constexpr uint16_t PT_LEVEL_REWARD = 2202;
constexpr uint16_t PT_PAY_REWARD = 2203;
constexpr uint16_t ST_CDKEY_VALID = 2251;
constexpr uint16_t ST_REWARD_INFO = 2252;

// 2300..2399: Escort and robbing
constexpr uint16_t PT_QUJING_DO = 2301;
constexpr uint16_t PT_QUJING_EXIT = 2302;
constexpr uint16_t PT_QUJING_GET_INFO = 2303;
constexpr uint16_t PT_QUJING_STAGE = 2304;
constexpr uint16_t PT_QUJING_TIMES = 2305;
constexpr uint16_t ST_QUJING_ALL_NODE = 2351;
constexpr uint16_t ST_QUJING_DAJIE_RESULT = 2352;
constexpr uint16_t ST_QUJING_DO = 2353;
constexpr uint16_t ST_QUJING_GET_INFO = 2354;
constexpr uint16_t ST_QUJING_STAGE = 2355;
constexpr uint16_t ST_QUJING_UPDATE_NODE = 2356;

// 2400..2499: Offline arena
constexpr uint16_t PT_ADD_CHALLENGE_TIME = 2401;
constexpr uint16_t PT_ATHLETIC_GET_REWARD = 2402;
constexpr uint16_t PT_ATHLETIC_INFO = 2403;
// The namesake is ST_CLEAR_CHALLENGE_CD at 2462, a step of 58, since the longer run of
// ST_ATHLETIC_ names comes in between.
constexpr uint16_t PT_CLEAR_CHALLENGE_CD = 2404;
constexpr uint16_t PT_HERO_LIST = 2405;
constexpr uint16_t ST_ADD_CHALLENGE_TIME = 2451;
constexpr uint16_t ST_ATHLETIC_ADD_OPPONENT = 2452;
constexpr uint16_t ST_ATHLETIC_GET_REWARD = 2453;
constexpr uint16_t ST_ATHLETIC_INFO = 2454;
constexpr uint16_t ST_ATHLETIC_NO1_ANNOUNCE = 2455;
constexpr uint16_t ST_ATHLETIC_RANKUP_ANNOUNCE = 2456;
constexpr uint16_t ST_ATHLETIC_REWARD = 2457;
constexpr uint16_t ST_ATHLETIC_SERIES_ANNOUNCE = 2458;
constexpr uint16_t ST_ATHLETIC_SERIES_OVER_ANNOUNCE = 2459;
constexpr uint16_t ST_ATHLETIC_TOP5_CHANGE = 2460;
constexpr uint16_t ST_CHALLENGE = 2461;
constexpr uint16_t ST_CLEAR_CHALLENGE_CD = 2462;
constexpr uint16_t ST_HERO_LIST = 2463;

// 2500..2599: PvP on the game connection
constexpr uint16_t PT_GET_PVP_DAYREWARD = 2501;
constexpr uint16_t PT_PLAYER_PK_ANS = 2502;
constexpr uint16_t PT_PLAYER_PK_REQ = 2503;
constexpr uint16_t ST_GET_PVP_DAYREWARD = 2551;
// The name exists in both directions: PT_PLAYER_PK_REQ (2503) is the request and this is the
// server message. The number 50 below, 2502, is PT_PLAYER_PK_ANS, a different message.
constexpr uint16_t ST_PLAYER_PK_REQ = 2552;
constexpr uint16_t ST_PVP_START = 2553;
constexpr uint16_t ST_WORLD_PVP_REWARD = 2554;

// 2600..2699: Hired companions
constexpr uint16_t PT_BROTHER_BUY = 2601;
constexpr uint16_t PT_BROTHER_FIGHT = 2602;
constexpr uint16_t PT_BROTHER_LIST = 2603;
constexpr uint16_t ST_BROTHER_BUY = 2651;
constexpr uint16_t ST_BROTHER_FIGHT = 2652;
constexpr uint16_t ST_BROTHER_LIST = 2653;

// 9000..9099: PvP centre: client to centre
constexpr uint16_t CTW_PING = 9001;
// The centre gives each direction a block of its own, counted from +1, so the +51 start does not
// apply. Distances still vary: BATTLE_DATA 9002 to 9103 is 101, READY 9007 to 9106 is 99 and
// REGISTER 9008 to 9108 is 100.
constexpr uint16_t CTW_PVP_BATTLE_DATA = 9002;
constexpr uint16_t CTW_PVP_CANCEL = 9003;
constexpr uint16_t CTW_PVP_CMD = 9004;
constexpr uint16_t CTW_PVP_END = 9005;
constexpr uint16_t CTW_PVP_MATCH_FIGHTER = 9006;
constexpr uint16_t CTW_PVP_READY = 9007;
constexpr uint16_t CTW_REGISTER = 9008;

// 9100..9199: PvP centre: centre to client
constexpr uint16_t WTC_DRIVE = 9101;
// The centre's ping numbers (9001 and 9102) differ from those of the login block (106 and 136), so
// code that matches one pair does not react to the other.
constexpr uint16_t WTC_PING = 9102;
constexpr uint16_t WTC_PVP_BATTLE_DATA = 9103;
constexpr uint16_t WTC_PVP_CANCEL = 9104;
constexpr uint16_t WTC_PVP_CMD = 9105;
constexpr uint16_t WTC_PVP_READY = 9106;
constexpr uint16_t WTC_PVP_START = 9107;
constexpr uint16_t WTC_REGISTER = 9108;

// Login-queue states carried in the first field of SPT_QUERY_LOGIN_QUEUE.
constexpr int32_t LOGIN_QUEUE_STATE_ONQUEUE = 1;
// These are values of a packet field and not packet types, so they may be small and need not
// differ from the numbers above; the lowest packet type is 101.
constexpr int32_t LOGIN_QUEUE_STATE_ALLOW = 2;
constexpr int32_t LOGIN_QUEUE_STATE_MAXQUEUE = 3;
// The named states run from 1 to 4, so a field holding 0 matches none of them and needs a default
// branch.
constexpr int32_t LOGIN_QUEUE_STATE_WHILE = 4;

namespace protocol {

// One row of the number-to-name table. Rows are ordered by number, not by block or direction, so
// the four connection events (from 65537) come after the highest packet type, 9108.
struct Entry {
    // An int and not a uint16_t, so that one row type can hold both packet types and the event
    // codes above 65535.
    int type;
    // A view that does not own its characters: the text must outlive the row, as a string literal
    // does. A view of a temporary std::string would dangle.
    std::string_view name;
};

// Every packet type and connection event of the table, in ascending order of number.
std::span<const Entry> all();

// The constant's name for logs ("PT_PING"); "type 1234" for a number the table does not hold.
// Takes an int so that connection events print by name as well.
std::string name(int type);

// True when the table holds the number.
bool known(int type);

}  // namespace protocol
