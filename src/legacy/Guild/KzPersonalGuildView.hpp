#pragma once
// The own-guild screen: the guild's name and level in the title, its chief, rank, head count,
// wealth, combat power and announcement, and the ways to the members, the contributions, the
// money tree, the guild boss, leaving or disbanding.
#include <memory>
#include <optional>
#include <vector>

#include "src/legacy/Guild/KzGuildLayout.hpp"
#include "src/legacy/Guild/KzTableRecord.hpp"

class KzButton;
class KzEditGuildAnnounceView;
class KzLabelTTF;

inline constexpr int EVENT_GUILD_SHOW_MEMBER_LIST_VIEW = 1;
inline constexpr int EVENT_GUILD_EXIT_MEMBER = 2;
inline constexpr int EVENT_GUILD_ENTER_GUILD_SCENE = 3;
inline constexpr int EVENT_GUILD_DISBAND_GUILD = 4;
inline constexpr int EVENT_GUILD_SHOW_CONTRIBUTION_VIEW = 5;
inline constexpr int EVENT_GUILD_EDIT_ANNOUNCE = 6;
inline constexpr int EVENT_GUILD_SHOW_MONEYTREE_VIEW = 8;
inline constexpr int EVENT_GUILD_SHOW_BOSS_VIEW = 9;

class KzPersonalGuildView : public KzGuildScreen {
public:
    static std::shared_ptr<KzPersonalGuildView> create(double width, double height, std::optional<bool> is_chief,
                                                       std::optional<bool> can_edit_announce);

    void update_view(const KzTableRecordPtr& data);
    void update_right_labels(const KzTableRecord& data);
    void show_edit_announce_view();
    // "退帮" or "解散帮派": the confirmation, then the event.
    void confirm_leave();

    bool is_chief_ = false;
    bool can_edit_announce_ = false;
    std::vector<std::shared_ptr<KzLabelTTF>> right_labels_;
    std::shared_ptr<KzLabelTTF> announce_;
    std::shared_ptr<KzEditGuildAnnounceView> edit_announce_;
    std::shared_ptr<KzButton> leave_button_;
    std::shared_ptr<KzLayer> announce_area_;

private:
    KzPersonalGuildView(double width, double height, bool is_chief, bool can_edit_announce);
    void config_view();
};
