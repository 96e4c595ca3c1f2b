/*
 * Shows one page of guild members and passes the player's choices on through callbacks; it sends
 * no request and does not turn pages itself. create builds the widgets, and after that init_header
 * and update_view fill the table. A click on a row sets the appoint button's caption and the
 * position it will hand over, and the button press then uses both the selected row and that
 * position. The permissions are fixed at creation.
 */
#include "src/legacy/Guild/KzMemberListView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/define_guild.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// A permission that is not given counts as refused, so its button is not made.
std::shared_ptr<KzMemberListView> KzMemberListView::create(double width, double height, std::optional<bool> can_kick,
                                                           std::optional<bool> can_appoint) {
    auto view = std::shared_ptr<KzMemberListView>(
        new KzMemberListView(width, height, can_kick.value_or(false), can_appoint.value_or(false)));
    view->config_view();
    return view;
}

KzMemberListView::KzMemberListView(double width, double height, bool can_kick, bool can_appoint)
    : KzGuildScreen(width, height, "成员列表"), can_kick_(can_kick), can_appoint_(can_appoint) {
    name_ = "KzMemberListView";
}

void KzMemberListView::config_view() {
    layout_->add_bg2();
    const auto alive = life_token();
    GuildViewHelper::create_close_back_button(*this, width_, height_, false, [this, alive] {
        if (!alive.expired() && back_) back_();
    });
    auto table_bg = KzUtil::create_bg3(885, 375);
    // The backing is placed by its centre and the table by its lower left corner; 30 + 885 / 2 =
    // 472.5 and 95 + 375 / 2 = 282.5 make them coincide.
    table_bg->set_position(30 + 885 / 2.0, 95 + 375 / 2.0);
    add_child(table_bg);
    table_view_ = KzTableView::create(885, 375);
    table_view_->set_position(30, 95);
    table_view_->register_click_item_call_back([this, alive](const KzTableRecordPtr& member) {
        if (!alive.expired()) update_button_with_member(member);
    });
    add_child(table_view_);

    auto panel = GuildViewHelper::create_page_panel();
    panel->set_position(width_ / 2 - 50 - 120, 33);
    panel->on_pre_callback_ = [this, alive] {
        if (!alive.expired() && pre_) pre_();
    };
    panel->on_next_callback_ = [this, alive] {
        if (!alive.expired() && next_) next_();
    };
    page_label_ = panel->page_label_;
    add_child(panel);

    // Right to left under the table.
    double x = 840;
    // Captures x by reference and moves it left by 145 after each button, so the order of calls is
    // the order on screen. With both permissions they stand at 840, 695 and 550; without the kick
    // button, appoint moves up to 695.
    const auto button = [&](const std::string& text, std::function<void()> action, const char* name) {
        auto b = GuildViewHelper::create_button(text, std::move(action), name);
        b->set_position(x, 58);
        add_child(b);
        x -= 145;
        return b;
    };
    view_member_button = button(
        "查看",
        [this, alive] {
            if (alive.expired()) return;
            if (auto m = selected(); m && view_member_) view_member_(m);
        },
        "guild_member_view");
    if (can_kick_)
        kick_button_ = button(
            "踢出",
            [this, alive] {
                if (alive.expired()) return;
                if (auto m = selected(); m && kick_) kick_(m);
            },
            "guild_member_kick");
    // Without the permission appoint_button_ stays null, which update_button_with_member tests.
    if (can_appoint_)
        appoint_button_ = button(
            "任命",
            [this, alive] {
                if (alive.expired()) return;
                if (auto m = selected(); m && appoint_) appoint_(m, new_position_);
            },
            "guild_member_appoint");
}

// Has a side effect: with no row selected it raises the alert and returns null, so the button
// actions need no message of their own.
KzTableRecordPtr KzMemberListView::selected() const {
    auto m = table_view_->get_selected_data();
    if (!m) KzAlert::create("请先选择一个成员", ALERT_OK);
    return m;
}

void KzMemberListView::init_header(const std::optional<KzTableHeader>& header) {
    table_view_->bind_header(header);
}

// A null list leaves the table as it is. A list without members has no page_data_, and an empty
// set of rows is bound in its place.
void KzMemberListView::update_view(const KzPagedList* list) {
    if (!list) return;
    table_view_->bind_data(list->page_data_ ? list->page_data_ : KzTableRecords{});
    update_page_info(list->cur_page_, list->total_page_);
}

void KzMemberListView::update_page_info(int cur, int total) {
    // Pages count from 0 inside and from 1 on screen: cur 1 of 3 shows "2/3".
    page_label_->set_string(std::to_string(cur + 1) + "/" + std::to_string(total));
}

// Sets caption and new_position_ together, so the button does what it says: a deputy goes back to
// member, and others except the chief become deputy.
void KzMemberListView::update_button_with_member(const KzTableRecordPtr& member) {
    if (!appoint_button_ || !member) return;
    const auto job = member->number("guild_job").value_or(0);
    if (job == guild_data::GUILD_DEPUTY_CHIEF) {
        appoint_button_->set_visible(true);
        appoint_button_->set_string("解职");
        new_position_ = guild_data::GUILD_MEMBER;
    } else if (job == guild_data::GUILD_CHIEF) {
        // The chief's own position cannot be changed from here, so the button is hidden; the other
        // branches show it again for the next row.
        appoint_button_->set_visible(false);
    } else {
        appoint_button_->set_visible(true);
        appoint_button_->set_string("任命");
        new_position_ = guild_data::GUILD_DEPUTY_CHIEF;
    }
}

static KzModuleRegistrar registrar("legacy.Guild.KzMemberListView", [] { return std::any{}; });
