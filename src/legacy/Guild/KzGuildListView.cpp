/*
 * Lays out the guild list screen and turns its buttons into events for the listener. It sends no
 * request itself: paging, searching, applying, creating and closing all leave through
 * dispatch_event. The table supplies the guild to apply for, the text field supplies the search
 * text, and a dialog opened over the screen supplies the name of a new guild.
 */
#include "src/legacy/Guild/KzGuildListView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Guild/KzCreateGuildView.hpp"
#include "src/legacy/Guild/KzGuildBriefView.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {
const utility::Trace log_list("[KzGuildListView]");
}  // namespace

std::shared_ptr<KzGuildListView> KzGuildListView::create(double width, double height) {
    auto view = std::shared_ptr<KzGuildListView>(new KzGuildListView(width, height));
    // The constructor sets only the frame and the name; the widgets, including the page label that
    // update_page_info writes to, exist once config_view has run.
    view->config_view();
    return view;
}

KzGuildListView::KzGuildListView(double width, double height) : KzGuildScreen(width, height, "帮派列表") {
    name_ = "KzGuildListView";
}

void KzGuildListView::config_view() {
    layout_->add_bg2();
    // The callbacks below hold a raw this and test the token first, so one that fires after the
    // view has gone does nothing. Capturing a shared_ptr to the view instead would make the view
    // and its own buttons keep each other alive.
    const auto alive = life_token();
    guild_brief_ = std::make_shared<KzGuildBriefView>(307, 375);
    guild_brief_->set_position(605, 95);
    add_child(guild_brief_);

    apply_button_ = GuildViewHelper::create_button(
        "申请加入",
        [this, alive] {
            if (!alive.expired()) on_apply();
        },
        "guild_apply");
    apply_button_->set_position(840, 58);
    add_child(apply_button_);
    GuildViewHelper::create_close_back_button(*this, width_, height_, true, [this, alive] {
        if (!alive.expired()) dispatch_event(EVENT_GUILD_CLOSE_VIEW);
    });

    auto panel = GuildViewHelper::create_page_panel();
    panel->set_position(width_ / 2 - 50 - 40, 33);
    panel->on_pre_callback_ = [this, alive] {
        if (!alive.expired()) dispatch_event(EVENT_GUILD_PRE_GUILD_PAGE);
    };
    panel->on_next_callback_ = [this, alive] {
        if (!alive.expired()) dispatch_event(EVENT_GUILD_NEXT_GUILD_PAGE);
    };
    // The panel itself is not kept in a member; its label is, so that update_page_info can rewrite
    // the text.
    page_label_ = panel->page_label_;
    add_child(panel);
    create_button_ = GuildViewHelper::create_button(
        "创建帮派",
        [this, alive] {
            if (!alive.expired()) show_create_guild_view();
        },
        "guild_create");
    create_button_->set_position(690, 58);
    add_child(create_button_);

    auto table_bg = KzUtil::create_bg3(563, 375);
    // The background is placed by its centre and the table by its corner, so (316.5, 282.5) and
    // (35, 95) describe the same 563 x 375 rectangle. It ends at x = 598, just short of the brief
    // at 605. Dividing by 2.0 keeps the half pixel that integer division would drop.
    table_bg->set_position(35 + 563 / 2.0, 95 + 375 / 2.0);
    add_child(table_bg);
    guild_table_ = KzTableView::create(563, 375);
    guild_table_->set_position(35, 95);
    add_child(guild_table_);

    // The search field and its button.
    auto input_bg = KzUtil::create_bg2(188, 48);
    // The centre at 35 + 94 lines the left edge of the field up with the table above it.
    input_bg->set_position(35 + 94, 58);
    add_child(input_bg);
    input_text_ = std::make_shared<KzCursorTextField>("输入帮会名字", 178, 40, 0, "Arial", 22);
    input_text_->set_position(40, 38);
    if (input_text_->core_) input_text_->core_->setName("guild_search_input");
    if (auto scene = kz_current_scene()) input_text_->set_cur_scene(scene.get());
    add_child(input_text_, 2);
    search_button_ = GuildViewHelper::create_button(
        "搜索",
        [this, alive] {
            // The text is read when the button is clicked, so the event carries what the field
            // holds at that moment.
            if (!alive.expired()) on_search_btn_click(input_text_->get_string());
        },
        "guild_search");
    search_button_->set_scale(0.8);
    search_button_->set_position(285, 58);
    add_child(search_button_);
}

void KzGuildListView::update_page_info(int cur, int total) {
    page_label_->set_string(std::to_string(cur) + "/" + std::to_string(total));
}

void KzGuildListView::on_search_btn_click(const std::string& text) {
    // The payload is a std::string inside std::any, and the listener has to cast to exactly that
    // type.
    dispatch_event(EVENT_GUILD_SEARCH_GUILD, text);
}

void KzGuildListView::on_apply() {
    // With no row selected the click is only logged and no event is raised.
    auto record = guild_table_->get_selected_data();
    if (!record) {
        log_list("Please select guild first.");
        return;
    }
    dispatch_event(EVENT_GUILD_APPLY_JOIN_GUILD, record);
}

void KzGuildListView::show_create_guild_view() {
    // A dialog still open is removed first, so repeated clicks on the create button leave one
    // dialog rather than a pile.
    if (create_guild_) create_guild_->remove_from_parent();
    create_guild_ = std::make_shared<KzCreateGuildView>(415, 264);
    // Centres the 415 x 264 dialog by its lower-left corner: on a 942 x 570 screen that is (263.5,
    // 153).
    create_guild_->set_position((width_ - 415) / 2, (height_ - 264) / 2);
    const auto alive = life_token();
    create_guild_->register_close_callback([this, alive] {
        if (alive.expired() || !create_guild_) return;
        create_guild_->remove_from_parent();
        create_guild_.reset();
    });
    create_guild_->register_create_guild_callback([this, alive](const std::string& name) {
        if (alive.expired()) return;
        dispatch_event(EVENT_GUILD_CREATE_GUILD, name);
        if (create_guild_) create_guild_->remove_from_parent();
        create_guild_.reset();
    });
    // Order 100 draws the dialog above the search field, which was added at 2.
    add_child(create_guild_, 100);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildListView", [] { return std::any{}; });
