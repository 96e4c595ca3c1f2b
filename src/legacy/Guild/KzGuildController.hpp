#pragma once
// The guild for one login: opens the guild screens on a stack over the current scene (the
// guild list for a player without a guild, the own-guild screen for a member, the member,
// contribution, money-tree and boss screens over it), turns their events into requests of
// the guild models, and answers every guild reply by refreshing the screen that is shown.
//
// A per-login member of the session.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korin {
class Packet;
}
class KzGuildBossView;
class KzGuildContributionView;
class KzGuildListModel;
class KzGuildListView;
class KzGuildMailView;
class KzGuildModel;
class KzGuildMoneyTreeView;
class KzMemberListView;
class KzPersonalGuildView;
class KzViewStack;

class KzGuildController {
public:
    static constexpr const char* MEMBER = "KzGuildController";
    static constexpr const char* SHEET = "guild/guild.plist";
    static constexpr double UI_WIDTH = 942, UI_HEIGHT = 570;

    KzGuildController();

    void init();
    void destroy() { end_guild_view(); }
    void release() { end_guild_view(); }

    // ---- screens ----
    void syn_open_guild() { show_guild_view(); }
    void show_guild_view();
    void begin_guild_view();
    void end_guild_view();
    void show_guild_list_view();
    void close_guild_list_view();
    void on_close_guild_list_view() { end_guild_view(); }
    void show_personal_guild_view();
    void close_personal_view();
    void on_close_personal_view() { end_guild_view(); }
    void show_member_list_view();
    void show_contribution_view();
    void show_moneytree_view();
    void show_guild_boss_view();
    // The approval panel a guild mail shows.
    std::shared_ptr<KzGuildMailView> create_guild_mail_view();

    // ---- requests ----
    void send_get_guild_page(int page);
    void send_create_guild(const std::string& guild_name, const std::string& guild_aim);
    void get_member_list();
    void get_guild_info();
    void kick_member(std::optional<uint32_t> pid);
    void add_contribution(uint32_t type, uint32_t num);
    void get_contribution_list();
    void confirm_agree_apply(std::optional<uint32_t> player_id);
    void confirm_disagree_apply(std::optional<uint32_t> player_id);
    void search_guild(const std::string& chief_name, const std::string& guild_name);
    void watering_tree();
    void harvest_tree();
    void get_moneytree_detail();
    void enter_guild_scene();

    // ---- replies ----
    void on_guild_list(korin::Packet& packet);
    void on_search_guild(korin::Packet& packet);
    void on_guild_create(korin::Packet& packet);
    void on_get_guild_info(korin::Packet& packet);
    void on_get_member_list(korin::Packet& packet);
    void on_get_contribution_list(korin::Packet& packet);
    void on_guildop_status(korin::Packet& packet);
    void on_get_moneytree_detail(korin::Packet& packet);
    void on_guild_moneytree_op(korin::Packet& packet);

    bool inited_ = false;
    bool frame_inited_ = false;
    std::shared_ptr<KzViewStack> view_stack_;
    std::shared_ptr<KzGuildModel> guild_model_;
    std::shared_ptr<KzGuildListModel> guild_list_model_;
    std::shared_ptr<KzGuildListView> guild_list_view_;
    std::shared_ptr<KzPersonalGuildView> personal_view_;
    std::shared_ptr<KzMemberListView> member_list_view_;
    std::shared_ptr<KzGuildContributionView> contribution_view_;
    std::shared_ptr<KzGuildMoneyTreeView> moneytree_view_;
    std::shared_ptr<KzGuildBossView> boss_view_;
    std::string temp_guild_name_;

private:
    void on_list_event(int event, const std::any& data);
    void on_personal_event(int event, const std::any& data);
    void forget_views();
    // Removes every screen and the stack, keeping the sheet loaded.
    void empty_stack();
    // Pops the sub-screen on top and forgets it.
    void pop_sub_view();
    void show_list_page();
};

// KzSession.KzGuildController; nullptr while the session has none.
std::shared_ptr<KzGuildController> kz_guild_controller();
