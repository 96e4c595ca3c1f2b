/*
 * Decides what messages and connection events of the game-server link do. g_func_map is filled
 * once: connection events and the server's ping have handlers of their own, a few announcements
 * are only traced, and the rest go through forward, which finds a session member and its method by
 * name when the packet arrives. The connection handlers work with the login road: a drop resets
 * the socket and asks for a reconnection, a failure during one waits and tries again, and a
 * success sends the player-list or the reconnect request.
 */
#include "src/legacy/Network/KzNetHandler.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzKeepAlive.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

constexpr const char* kTag = "[KzNetHandler]";
const utility::Trace log_handler(kTag);

// Member and method are plain strings, resolved by forward for each packet: a misspelt name still
// compiles and shows up only as an [ERR] trace with the packet dropped. KzLayerMng and KzCountMng
// are looked up the same way as the controllers, so KzSession::member has to know them too. Order
// matters only for a repeated type, where the later entry wins.
constexpr KzNetRoute kRoutes[] = {
    {SPT_CLIENT_RECONNECT, "KzLoginController", "on_reconnect_socket"},
    {SPT_SERVER_NOTSTART, "KzLoginController", "on_server_notstart"},
    {ST_LOGIN_QUEST_ROLE, "KzLoginController", "on_login_quest_role"},
    {SPT_QUERY_LOGIN_QUEUE, "KzLoginController", "on_query_login_queue"},
    {SPT_CREATE_PLAYER_ERR, "KzLoginController", "on_create_player_err"},
    {SPT_DELETE_PLAYER, "KzLoginController", "on_delete_player"},
    {SPT_ALLOW_CREATE, "KzLoginController", "on_allow_create"},
    {SPT_HINT_TEXT, "KzLoginController", "on_hint_text"},
    {SPT_RELOGIN, "KzLoginController", "on_reload"},
    {ST_GAMESTART, "KzLoginController", "on_game_start"},
    {ST_GAMESERVER_INFO, "KzLoginController", "on_gameserver_info"},
    {ST_ENTER_SCENE, "KzSceneController", "on_enter_scene"},
    {ST_JOIN_GAME_END, "KzSceneController", "on_join_game_end"},
    {ST_NTF_TELEPORT, "KzSceneController", "on_ntf_teleport"},
    {ST_PLAYER_ENTER_AOI, "KzSceneController", "on_player_enter_aoi"},
    {ST_OBJ_MOVE, "KzSceneController", "on_player_move"},
    {ST_OBJ_LEAVE, "KzSceneController", "on_player_leave"},
    {ST_ALL_NPC, "KzSceneController", "on_all_npc"},
    {ST_ALL_MON, "KzSceneController", "on_all_mon"},
    {ST_ALL_EXIT, "KzSceneController", "on_all_exit"},
    {ST_STAGE_LIST_BY_RESID, "KzSceneController", "on_stage_list_by_resid"},
    {ST_ELITE_STAGE_LIST, "KzSceneController", "on_elite_stage_list"},
    {ST_MW_STAGE_LIST, "KzSceneController", "on_mw_stage_list"},
    {ST_TANGSHENG_STAGE_LIST, "KzSceneController", "on_tangsheng_stage_list"},
    {ST_QISHIER_STAGE_LIST, "KzSceneController", "on_qishier_stage_list"},
    {ST_BATTLEFIELD_STAGE_LIST, "KzSceneController", "on_battlefield_stage_list"},
    {ST_STAGE_EXIT_ERR, "KzSceneController", "on_stage_exit_err"},
    {ST_SET_VAL, "KzSceneController", "on_set_val"},
    {ST_SET_NVAL, "KzSceneController", "on_set_nval"},
    {ST_ALL_PARTNER_NVAL, "KzSceneController", "on_all_partner_nval"},
    {ST_PARTNER_VAL, "KzSceneController", "on_partner_val"},
    {ST_LEVEL_UP, "KzSceneController", "on_level_up"},
    {ST_STAGE_INCR_TIMES, "KzVipController", "on_stage_incr_times"},
    {ST_VIP_GIFT_INFO, "KzVipController", "on_vip_gift_info"},
    {ST_VIP_GET_GIFT, "KzVipController", "on_get_vip_gift"},
    {ST_OTHER_ALL_PTN, "KzFigureController", "on_other_all_partner"},
    {ST_PTN_CAN_INVITE, "KzFigureController", "on_can_invite_list"},
    {ST_UNEQUIP_ITEM, "KzFigureController", "on_unequip_item"},
    {ST_EQUIP_ITEM, "KzFigureController", "on_equip_item"},
    {ST_DELETE_ITEM, "KzFigureController", "on_delete_item"},
    {ST_CREATE_ITEM, "KzFigureController", "on_create_item"},
    {ST_ITEM_BAG, "KzFigureController", "on_item_bag"},
    {ST_BAG_VALID, "KzFigureController", "on_bag_valid"},
    {ST_NPC_DIALOG, "KzQuestController", "on_npc_dialog"},
    {ST_QUEST_LIST, "KzQuestController", "on_quest_list"},
    {ST_COMPLETE_QUEST, "KzQuestController", "on_complete_quest"},
    {ST_ACCEPT_QUEST, "KzQuestController", "on_accept_quest"},
    {ST_REFRESH_VALIDQUESTS, "KzQuestController", "on_refresh_valid_quests"},
    {ST_CANCEL_QUEST, "KzQuestController", "on_cancel_quest"},
    {ST_DAILY_QUEST_UPDATE, "KzDailyQuestController", "on_daily_quest_update"},
    {ST_HOOK_QUERY, "KzHookController", "on_hook_query"},
    {ST_HOOK_START, "KzHookController", "on_hook_start"},
    {ST_HOOK_BATTLE_INFO, "KzHookController", "on_hook_battle_info"},
    {ST_HOOK_STOP, "KzHookController", "on_hook_stop"},
    {ST_HOOK_FINISH, "KzHookController", "on_hook_finish"},
    {ST_HOOK_OPEN, "KzHookController", "on_hook_open"},
    {ST_DRESS_UP, "KzDressController", "on_dress_up"},
    {ST_DRESS_TAKE_OFF, "KzDressController", "on_dress_take_off"},
    {ST_QUJING_GET_INFO, "KzQujingController", "on_get_qujing_info"},
    {ST_QUJING_ALL_NODE, "KzQujingController", "on_qujing_all_node"},
    {ST_QUJING_UPDATE_NODE, "KzQujingController", "on_qujing_update_node"},
    {ST_QUJING_STAGE, "KzQujingController", "on_qujing_stage"},
    {ST_QUJING_DO, "KzQujingController", "on_qujing_do"},
    {ST_QUJING_DAJIE_RESULT, "KzQujingController", "on_qujing_dajie_result"},
    {ST_CHAT, "KzChatController", "on_chat"},
    {ST_MESSAGE, "KzChatController", "on_message"},
    {ST_TEXT, "KzChatController", "on_text"},
    {ST_CHAT_ANNOUNCE, "KzChatController", "on_chat_announce"},
    {ST_SEND_LOOP_AN_LIST, "KzChatController", "on_loop_announce_list"},
    {ST_CHAT_NOTICE, "KzChatController", "on_chat_notice"},
    {ST_DELAY_MESSAGE, "KzDelayMsgController", "on_delay_message"},
    {ST_SEND_MAIL, "KzMailController", "on_send_mail"},
    {ST_MAIL_LIST, "KzMailController", "on_mail_list"},
    {ST_MAIL_INFO, "KzMailController", "on_mail_info"},
    {ST_DELETE_MAIL, "KzMailController", "on_delete_mail"},
    {ST_MARK_READED_LIST, "KzMailController", "on_mark_readed_list"},
    {ST_MAIL_ITEM, "KzMailController", "on_mail_item"},
    {ST_NOTIFY_NEW_MAIL, "KzMailController", "on_notify_new_mail"},
    {ST_GET_FRIEND_LIST, "KzFriendController", "on_get_friend_list"},
    {ST_REQUEST_FRIEND, "KzFriendController", "on_friend_request"},
    {ST_RESPONSE_FRIEND, "KzFriendController", "on_response_friend"},
    {ST_AGREE_ADD_FRIEND, "KzFriendController", "on_agree_request"},
    {ST_DELETE_RELATIONSHIP, "KzFriendController", "on_delete_friend_request"},
    {ST_SEARCH_FRIEND, "KzFriendController", "on_search_friend"},
    {ST_PRIVATE_CHAT, "KzFriendController", "on_private_chat"},
    {ST_CHAT_HISTORY, "KzFriendController", "on_chat_history"},
    {ST_ENTER_STAGE_ERROR, "KzBattleController", "on_enter_stage_error"},
    {ST_PVP_CMD, "KzBattleController", "on_world_pvp_cmd"},
    {ST_ENTER_WORLDBOSS, "KzBattleController", "on_enter_worldboss"},
    {ST_BATTLE_ADD_ROLE, "KzBattleController", "on_battle_add_role"},
    {ST_ATHLETIC_INFO, "KzAthleticController", "on_athletic_info"},
    {ST_HERO_LIST, "KzAthleticController", "on_hero_list"},
    {ST_CHALLENGE, "KzAthleticController", "on_challenge_result"},
    {ST_CLEAR_CHALLENGE_CD, "KzAthleticController", "on_clear_challenge_cd", false, false},
    {ST_ADD_CHALLENGE_TIME, "KzAthleticController", "on_add_challenge_time"},
    {ST_ATHLETIC_REWARD, "KzAthleticController", "on_have_athletic_reward", false, false},
    {ST_ATHLETIC_TOP5_CHANGE, "KzAthleticController", "on_athletic_top5_change"},
    {ST_SKILL_GET_LIST, "KzSkillController", "on_skill_list"},
    {ST_SKILL_UPGRADE, "KzSkillController", "on_skill_upgrade"},
    {ST_DESTINY_INFO, "KzDestinyController", "on_destiny_info"},
    {ST_DESTINY_EQUIP_INFO, "KzDestinyController", "on_destiny_equip_info"},
    {ST_DESTINY_GAZE_STAR, "KzDestinyController", "on_destiny_gaze_star"},
    {ST_DESTINY_MOVE, "KzDestinyController", "on_destiny_move"},
    {ST_DESTINY_ONEKEY_MERGE, "KzDestinyController", "on_destiny_onekey_merge"},
    {ST_DESTINY_GOLD_STAGE, "KzDestinyController", "on_destiny_gold_stage"},
    {ST_DESTINY_ONEKEY_GAZE_END, "KzDestinyController", "on_destiny_onekey_gaze_end"},
    {ST_DESTINY_ONEKEY_GAZESTAR_NEW, "KzDestinyController", "on_destiny_gaze_star_result_new"},
    {ST_STRENGTHEN_INFO, "KzStoveController", "on_strengthen"},
    {ST_BUILD_EQUIP, "KzStoveController", "on_build_equip"},
    {ST_INLAY_INFO, "KzStoveController", "on_inlay_info"},
    {ST_INLAY_UPGRADE, "KzStoveController", "on_inlay_upgrade"},
    {ST_INLAY, "KzStoveController", "on_inlay"},
    {ST_ENGRAVE, "KzStoveController", "on_engrave"},
    {ST_INLAY_STONE_MERGE, "KzStoveController", "on_inlay_stone_merge"},
    {ST_PRACTICE_TIME, "KzPracticeController", "on_practice_time"},
    {ST_NPCSHOP_GET_SOLD_ITEMLIST, "KzShopController", "on_get_sold_itemlist"},
    {ST_NPCSHOP_BUYBACK_ITEM, "KzShopController", "on_npc_buy_back_item"},
    {ST_GET_STORE_INFO, "KzShopController", "on_get_store_info"},
    {ST_GET_STORE_HISTORY, "KzShopController", "on_get_store_history"},
    {ST_STORE_BUY, "KzShopController", "on_store_buy"},
    {ST_BATTLE_ASSIST, "KzBattleAssistController", "on_invite", false, false},
    {ST_RANK_ANS, "KzRankController", "recv_rank"},
    {ST_RANK_KISS, "KzRankController", "recv_rank_kiss"},
    {ST_GOLD_TO_SILVER, "KzDayRewardController", "on_buy_gold"},
    {ST_BANQUET_INFO, "KzDayRewardController", "on_banquet_info"},
    {ST_BANQUET_REFRESH, "KzDayRewardController", "on_banquet_refresh"},
    {ST_BANQUET_ID_BROADCAST, "KzDayRewardController", "on_banquet_id_broadcast"},
    {ST_BANQUET_OPEN, "KzDayRewardController", "on_banquet_open"},
    {ST_BANQUET_CLOSE, "KzDayRewardController", "on_banquet_close"},
    {ST_BANQUET_PARTICIPATE, "KzDayRewardController", "on_banquet_participate"},
    {ST_BANQUET_PARTICIPATE_CD, "KzDayRewardController", "on_banquet_participate_cd"},
    {ST_BANQUET_ID_DELETE, "KzDayRewardController", "on_banquet_id_delete"},
    {ST_MONEY_TREE_RESULT, "KzDayRewardController", "on_money_tree_result"},
    {ST_MONEY_TREE_INFO, "KzDayRewardController", "on_money_tree_info"},
    {ST_XINMO_RESULT, "KzDayRewardController", "on_xinmo_result"},
    {ST_XINMO_INFO, "KzDayRewardController", "on_xinmo_info"},
    {ST_REPORT_INFO, "KzDayRewardController", "on_report_info"},
    {ST_SEND_ALL_CNT_CTRL, "KzCountMng", "on_all_cnt_ctrl"},
    {ST_SEND_ONE_CNT_CTRL, "KzCountMng", "on_one_cnt_ctrl"},
    {ST_REWARD_INFO, "KzActivityController", "on_reward_tbl_info"},
    {ST_CDKEY_VALID, "KzActivityController", "on_cdkey_valid"},
    {ST_VIP_TREASURE_BROADCAST, "KzVipTreasureController", "on_treasure_boradcast", true, true},
    {ST_VIP_TREASURE_SELF_RECORD, "KzVipTreasureController", "on_treasure_self_record", true, true},
    {ST_VIP_TREASURE_ALL_RECORD, "KzVipTreasureController", "on_treasure_all_record", true, true},
    {ST_VIP_TREASURE_SEARCH, "KzVipTreasureController", "on_treasure_search", true, true},
    {ST_VIP_TREASURE_ENTER, "KzVipTreasureController", "on_treasure_enter", true, true},
    {ST_VIP_TREASURE_LEAVE, "KzVipTreasureController", "on_treasure_leave", true, true},
    {ST_VIP_TREASURE_STATUS, "KzVipTreasureController", "on_treasure_status", true, true},
    {ST_PVP_START, "KzPvpController", "on_world_pvp_start"},
    {ST_WORLD_PVP_REWARD, "KzPvpController", "on_world_pvp_reward"},
    {ST_GET_PVP_DAYREWARD, "KzPvpController", "on_get_pvp_dayreward"},
    {ST_PLAYER_PK_REQ, "KzPvpController", "on_pk_request"},
    {ST_REMOVE_WAIT, "KzLayerMng", "remove_wait", false, false},
    {ST_GUILD_LIST, "KzGuildController", "on_guild_list"},
    {ST_GUILD_CREATE, "KzGuildController", "on_guild_create"},
    {ST_GUILD_MEMBER_LIST, "KzGuildController", "on_get_member_list"},
    {ST_GUILD_INFO, "KzGuildController", "on_get_guild_info"},
    {ST_GUILD_STATUS, "KzGuildController", "on_guildop_status"},
    {ST_GUILD_CONTRIBUTION_LIST, "KzGuildController", "on_get_contribution_list"},
    {ST_GUILD_SEARCH, "KzGuildController", "on_search_guild"},
    {ST_MONEYTREE_DETAIL, "KzGuildController", "on_get_moneytree_detail"},
    {ST_MONEYTREE_OP, "KzGuildController", "on_guild_moneytree_op"},
    {ST_TEAM_CREATE_TEAM, "KzTeamController", "on_team_create_team"},
    {ST_TEAM_LEAVE_TEAM, "KzTeamController", "on_team_leave_team"},
    {ST_TEAM_REQUEST_INVITE_TEAM, "KzTeamController", "on_team_request_invite_team"},
    {ST_TEAM_ADD_MEMBER, "KzTeamController", "on_team_add_mem"},
    {ST_TEAM_INFO, "KzTeamController", "on_team_info"},
    {ST_TEAM_DELETE_TEAM, "KzTeamController", "on_team_delete_team"},
    {ST_TEAM_CHANGE_LEADER, "KzTeamController", "on_team_change_leader"},
    {ST_TEAM_CREATE_BROADCASE, "KzTeamController", "on_team_create_broadcast"},
    {ST_TEAM_REQUEST_JOIN_TEAM, "KzTeamController", "on_team_request_join_team"},
    {ST_TEAM_RECRUIT_GET_INFO, "KzTeamController", "on_team_recruit_info"},
    {ST_BROTHER_LIST, "KzBrotherController", "on_brother_list"},
    {ST_BROTHER_BUY, "KzBrotherController", "on_brother_buy"},
    {ST_BROTHER_FIGHT, "KzBrotherController", "on_brother_fight"},
};

// Messages that leave a trace and go no further. The second field is just the text to print:
// unlike in kRoutes it is not looked up, so no method of that name needs to exist.
constexpr std::pair<int, const char*> kTraceOnly[] = {
    {ST_ATHLETIC_NO1_ANNOUNCE, "on_athletic_no1_announce"},
    {ST_ATHLETIC_SERIES_ANNOUNCE, "on_athletic_series_announce"},
    {ST_ATHLETIC_SERIES_OVER_ANNOUNCE, "on_athletic_series_over_announce"},
    {ST_ATHLETIC_GET_REWARD, "on_athletic_get_reward"},
    {ST_ATHLETIC_RANKUP_ANNOUNCE, "on_athletic_rankup_announce"},
};

// Asks the login road afresh at each call, as the answer changes while a reconnection runs.
// Without a login road the answer is false: connect_fail then shows its alert, and connect_discon
// only resets the socket, because auto_reconnect has nobody to ask.
bool reconnecting() {
    auto* road = KzUpcall<KzLoginRoad>::get();
    return road && road->reconnecting();
}

void auto_reconnect() {
    if (auto* road = KzUpcall<KzLoginRoad>::get()) road->auto_reconnect();
}

}  // namespace

namespace KzNetHandler {

std::span<const KzNetRoute> routes() {
    return kRoutes;
}

std::span<const std::pair<int, const char*>> trace_only() {
    return kTraceOnly;
}

// Turns a route into a table entry. The returned function keeps its own copy of the route but only
// the pointer to tag, so tag must outlive the table; both tables pass a constant string. Example:
// ST_CHAT arrives, KzSession::member looks up "KzChatController", find_packet_method looks up
// "on_chat", and the method found is called with the packet.
KzNetHandlerFn forward(const KzNetRoute& route, const char* tag) {
    return [route, tag](const std::shared_ptr<korin::Packet>& packet) {
        const utility::Trace log(tag);
        if (route.traces_first) log(route.method);
        // Looked up for each packet and not when the table is built, because the table is made
        // once while members belong to a session. A packet that arrives when the member is absent
        // is dropped, not kept for later.
        KzSessionMember* member = KzSession::member(route.member);
        if (!member) {
            trace(std::string("[ERR]") + tag + " " + protocol::name(route.type) + ": no session member " +
                  route.member + ", packet dropped");
            return;
        }
        KzPacketMethod method = member->find_packet_method(route.method);
        if (!method) {
            trace(std::string("[ERR]") + tag + " " + protocol::name(route.type) + ": " + route.member +
                  " has no method " + route.method + ", packet dropped");
            return;
        }
        // The routes without the packet still hand one over: the method table of a method
        // that takes nothing ignores it.
        korin::Packet empty(static_cast<uint16_t>(route.type));
        // Both arms are lvalues of the same type, so the choice itself copies no packet. For a
        // null packet the method gets the empty one, which carries the route's own type.
        method(packet ? *packet : empty);
    };
}

// The timers of KzTimerMng repeat, as KzKeepAlive relies on, so a single call needs the callback
// to delete its own timer on the first tick. If the timer is cancelled before that tick, fn does
// not run.
void run_once_after(double seconds, std::function<void()> fn) {
    // The callback is built before add_timer returns the timer it must delete, so it gets a shared
    // box that is filled afterwards. The box holds a weak pointer, as a strong one could let timer
    // and callback keep each other alive.
    auto self = std::make_shared<std::weak_ptr<KzTimer>>();
    *self = KzTimerMng::add_timer(seconds, [self, fn = std::move(fn)](double) {
        KzTimerMng::del_timer(self->lock());
        fn();
    });
}

// Picks the first request on a fresh link. When no reconnection is under way it asks for the
// player list. A reconnection that finds the login or role scene up asks for the list too; with
// another scene, or with none installed, it sends the reconnect request. Without a login road
// nothing is sent.
void connect_success(const std::shared_ptr<korin::Packet>&) {
    auto* road = KzUpcall<KzLoginRoad>::get();
    auto* scene = KzUpcall<KzNetScene>::get();
    log_handler("connect_success");
    log_handler("connect_success: login " + (road ? road->login_account() : std::string()));
    const bool on_login_road = scene && scene->is_login_or_role_scene();
    if (!road) return;
    if (!road->reconnecting() || on_login_road) {
        road->send_get_player_list();
    } else {
        road->send_reconnect();
    }
}

// Used by connect_fail and connect_discon while a reconnection runs; the pause is what spaces the
// attempts. The login road is looked up when the timer fires, so the retry does nothing if there
// is none by then.
void retry_after_pause() {
    run_once_after(RETRY_PAUSE, [] { auto_reconnect(); });
    // The five seconds are fixed text: a change of RETRY_PAUSE does not reach this message.
    show_floating_message("服务器繁忙，5秒后将继续重新连接");
}

// A failure during a reconnection is retried without asking the player; another failure puts the
// choice in an alert, OK to connect again, Cancel to give up. Each button fetches g_socket when
// pressed, so it acts on the connection of that moment and does nothing to an empty slot.
void connect_fail(const std::shared_ptr<korin::Packet>&) {
    log_handler("connect_fail");
    if (reconnecting()) {
        retry_after_pause();
        return;
    }
    // The scene of the failed attempt: its login buttons come back on Cancel.
    auto* scene = KzUpcall<KzNetScene>::get();
    // Taken now and copied into the Cancel action, so it does not depend on which scene is
    // installed when the button is pressed. Without a scene it stays empty, and the action tests
    // it first, as calling an empty std::function throws.
    std::function<void(bool)> login_enable = scene ? scene->login_enable() : std::function<void(bool)>{};
    remove_wait_overlay();
    KzAlert::create(
        "服务器连接失败，请稍后再试", ALERT_OKCANCEL,
        [] {
            if (auto& socket = g_socket()) socket->reconnect();
            show_wait_overlay();
        },
        [login_enable] {
            if (auto& socket = g_socket()) socket->reset();
            if (login_enable) login_enable(true);
        },
        KzStr::text("LOGIN_RECONNECT"));
}

// The socket is reset in both cases, before a new attempt is asked for. The drop of a working link
// then leads to auto_reconnect at once; a drop while a reconnection is still open leads there
// after the pause.
void connect_discon(const std::shared_ptr<korin::Packet>&) {
    log_handler("connect_discon");
    if (auto& socket = g_socket()) socket->reset();
    // A server that takes a link and closes it at once would otherwise use up every attempt
    // of the reconnection within a fraction of a second.
    if (reconnecting()) {
        log_handler("connect_discon: dropped before the reconnection was answered");
        retry_after_pause();
        return;
    }
    auto_reconnect();
}

// Treats a silent link as a dropped one. Take a keep-alive with this as its stall action, a cycle
// of 30 s and a MISSED_LIMIT of 2, started with send_now: requests go out at 0 s and 30 s, and if
// neither is answered the count is 2 at 60 s, so that tick calls this in place of a third request.
void link_stalled() {
    log_handler("link_stalled: " + std::to_string(KzKeepAlive::MISSED_LIMIT) +
                " keep-alive answers missed, the link counts as dropped");
    // A reconnection under way has its own time-outs.
    if (reconnecting()) return;
    connect_discon(nullptr);
}

// Unanswered requests are counted under the type of the request, so PT_PING is passed and not the
// SPT_PING that arrived; with a type that matches no keep-alive the count would go on rising to
// the stall limit. The live keep-alives for PT_PING are all cleared, whichever one sent the
// request.
void on_server_ping(const std::shared_ptr<korin::Packet>&) {
    KzKeepAlive::answered(PT_PING);
    // Without a session status only the time stamp is left out; the keep-alive count has been
    // cleared already.
    if (auto* status = KzSession::STATUS()) status->last_session_time_ = KzSession::now_seconds();
}

}  // namespace KzNetHandler

// Connection codes and packet types are keys of one map, as both arrive as the type of an event,
// so no two may share a value. Assignment through operator[] replaces silently: a type in both
// kTraceOnly and kRoutes would end up routed, since the routes are written last.
const KzFuncMap& g_func_map() {
    static const KzFuncMap map = [] {
        KzFuncMap m;
        m[CONNECT_SUCCESS] = KzNetHandler::connect_success;
        m[CONNECT_FAIL] = KzNetHandler::connect_fail;
        m[CONNECT_DISCON] = KzNetHandler::connect_discon;
        m[SPT_PING] = KzNetHandler::on_server_ping;
        for (const auto& [type, name] : kTraceOnly)
            m[type] = [name = name](const std::shared_ptr<korin::Packet>&) { log_handler(name); };
        for (const auto& route : kRoutes) m[route.type] = KzNetHandler::forward(route, kTag);
        return m;
    }();
    return map;
}

// Running this module builds the table; otherwise the first call of g_func_map does. A second run
// changes nothing, because the map is a static local.
static KzModuleRegistrar registrar("legacy.Network.KzNetHandler", [] {
    g_func_map();
    return std::any{};
});
