#pragma once
// The guild list screen "帮派列表": ten guilds a page with their ranking place, the chief and
// announcement of the guild picked, the search by name, "申请加入" and the creation form.
#include <memory>
#include <string>

#include "src/legacy/Guild/KzGuildLayout.hpp"

class KzCreateGuildView;
class KzCursorTextField;
class KzGuildBriefView;
class KzLabelTTF;
class KzTableView;
class KzButton;

inline constexpr int EVENT_GUILD_CREATE_GUILD = 1;
inline constexpr int EVENT_GUILD_PRE_GUILD_PAGE = 2;
inline constexpr int EVENT_GUILD_NEXT_GUILD_PAGE = 3;
inline constexpr int EVENT_GUILD_APPLY_JOIN_GUILD = 4;
inline constexpr int EVENT_GUILD_SEARCH_GUILD = 6;
inline constexpr int EVENT_GUILD_CLOSE_VIEW = 7;

class KzGuildListView : public KzGuildScreen {
public:
    static std::shared_ptr<KzGuildListView> create(double width, double height);

    void update_page_info(int cur, int total);
    void on_search_btn_click(const std::string& text);
    void on_apply();
    void show_create_guild_view();

    std::shared_ptr<KzTableView> guild_table_;
    std::shared_ptr<KzGuildBriefView> guild_brief_;
    std::shared_ptr<KzLabelTTF> page_label_;
    std::shared_ptr<KzCursorTextField> input_text_;
    std::shared_ptr<KzCreateGuildView> create_guild_;
    std::shared_ptr<KzButton> apply_button_, create_button_, search_button_;

private:
    KzGuildListView(double width, double height);
    void config_view();
};
