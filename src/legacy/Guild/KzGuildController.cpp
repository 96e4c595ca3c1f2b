/*
 * Drives the guild screens: it opens and closes them on a view stack, turns their events and
 * callbacks into calls on the two models, and brings replies back to the screen. Replies arrive
 * through the method table filed at the end and are mostly parsed by a model before a view is
 * updated. The view pointers are shared state: a null one means that its screen is closed, and
 * replies skip it. begin_guild_view must run before a root view is pushed, and the sub-screens
 * open only on an existing stack.
 */
#include "src/legacy/Guild/KzGuildController.hpp"

#include <cstdio>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Guild/KzGuildBossView.hpp"
#include "src/legacy/Guild/KzGuildBriefView.hpp"
#include "src/legacy/Guild/KzGuildContributionView.hpp"
#include "src/legacy/Guild/KzGuildListModel.hpp"
#include "src/legacy/Guild/KzGuildListView.hpp"
#include "src/legacy/Guild/KzGuildMailView.hpp"
#include "src/legacy/Guild/KzGuildModel.hpp"
#include "src/legacy/Guild/KzGuildMoneyTreeView.hpp"
#include "src/legacy/Guild/KzMemberListView.hpp"
#include "src/legacy/Guild/KzPersonalGuildView.hpp"
#include "src/legacy/Guild/KzTableView.hpp"
#include "src/legacy/Guild/KzViewStack.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

const utility::Trace log_guild("[KzGuildController]");

// An empty text shows nothing, so callers can pass on a reason or a status text without testing
// it.
void alert(const std::string& text) {
    if (!text.empty()) KzAlert::create(text, ALERT_OK);
}

// Loading and removal both take the path from here, so they name the same sheet.
std::string sheet_path() {
    return std::string(RESOURCE_PATH) + KzGuildController::SHEET;
}

template <class T>
std::optional<T> arg(const std::any& data) {
    // The pointer form of any_cast answers null on a mismatch instead of throwing. The type must
    // match exactly: a payload stored as const char* is not read as std::string.
    if (const T* v = std::any_cast<T>(&data)) return *v;
    return std::nullopt;
}

// Reads a player id sent as text and answers nothing unless the whole text is a number that fits
// 32 bits.
std::optional<uint32_t> player_id_of(const std::any& data) {
    const auto text = arg<std::string>(data);
    if (!text || text->empty()) return std::nullopt;
    try {
        size_t used = 0;
        const unsigned long id = std::stoul(*text, &used);
        // For "42x" the parse stops after 2 of 3 characters, so the text is refused rather than
        // taken as 42. The range test matters where unsigned long has 64 bits; a number too big
        // for unsigned long itself throws and ends in the catch.
        if (used != text->size() || id > UINT32_MAX) return std::nullopt;
        return static_cast<uint32_t>(id);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The callbacks in this file call this when they run instead of capturing the controller, and test
// the result, so a late press without a controller does nothing.
std::shared_ptr<KzGuildController> kz_guild_controller() {
    return KzSession::get<KzGuildController>(KzGuildController::MEMBER);
}

// guild_model_ is made here and none of the methods below resets it, so they use it without a
// test. guild_list_model_ comes and goes with the guild list and is tested.
KzGuildController::KzGuildController() : guild_model_(std::make_shared<KzGuildModel>()) {}

void KzGuildController::init() {
    inited_ = true;
}

// ---- the stack ----

void KzGuildController::begin_guild_view() {
    init();
    // A stack still open is torn down first, so that a new root screen does not land on top of an
    // old one. This also clears the models, so anything a screen needs in them must be set up
    // afterwards.
    if (view_stack_) end_guild_view();
    view_stack_ = std::make_shared<KzViewStack>(kz_current_scene());
    // The flag can still be set here after empty_stack, which leaves the sheet loaded; the sheet
    // is then not added a second time.
    if (!frame_inited_) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet_path());
        frame_inited_ = true;
    }
    log_guild("begin guild view");
}

// Full teardown: views, sprite sheet, view pointers and model data. Each optional part is tested,
// so a call with nothing open passes through. The views leave the stack before the frames are
// removed.
void KzGuildController::end_guild_view() {
    if (view_stack_) {
        view_stack_->remove_all_view();
        view_stack_.reset();
        log_guild("end guild view and release resource");
    }
    if (frame_inited_) {
        engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet_path());
        frame_inited_ = false;
    }
    forget_views();
    if (guild_list_model_) guild_list_model_->clear_data();
    guild_list_model_.reset();
    guild_model_->clear_data();
}

// Drops only the controller's own references; taking the views off the stack is done by the
// callers.
void KzGuildController::forget_views() {
    guild_list_view_.reset();
    personal_view_.reset();
    member_list_view_.reset();
    contribution_view_.reset();
    moneytree_view_.reset();
    boss_view_.reset();
}

// Lighter than end_guild_view: it drops the views and the data but keeps the sprite sheet and its
// flag, so the next guild screen opens without loading the sheet again.
void KzGuildController::empty_stack() {
    guild_list_model_.reset();
    guild_model_->clear_data();
    forget_views();
    if (view_stack_) view_stack_->remove_all_view();
    view_stack_.reset();
}

void KzGuildController::pop_sub_view() {
    // The root screen is not popped here: with two views the upper one goes, with one nothing
    // happens. The root is closed through close_guild_list_view or close_personal_view.
    if (!view_stack_ || view_stack_->size() < 2) return;
    auto gone = view_stack_->pop_view();
    // The pointer of the popped screen has to be cleared, since the reply handlers take a set
    // pointer to mean that the screen is open.
    if (gone == member_list_view_) member_list_view_.reset();
    if (gone == contribution_view_) contribution_view_.reset();
    if (gone == moneytree_view_) moneytree_view_.reset();
    if (gone == boss_view_) boss_view_.reset();
}

void KzGuildController::show_guild_view() {
    // Membership is read before either branch runs, because begin_guild_view may clear the model.
    if (guild_model_->has_join_guild())
        show_personal_guild_view();
    else
        show_guild_list_view();
}

// ---- the guild list ----

void KzGuildController::show_guild_list_view() {
    begin_guild_view();
    // Made after begin_guild_view, which would throw away a list model made earlier when it closes
    // an open stack.
    guild_list_model_ = std::make_shared<KzGuildListModel>();
    auto view = KzGuildListView::create(UI_WIDTH, UI_HEIGHT);
    view->guild_table_->bind_header(guild_list_model_->guild_list_header_);
    if (guild_list_model_->guild_list_) view->guild_table_->bind_data(guild_list_model_->guild_list_);
    // The callback is stored in the view's own table; a shared pointer in it would close a cycle
    // and keep the view alive.
    const std::weak_ptr<KzGuildListView> weak = view;
    view->guild_table_->register_click_item_call_back([weak](const KzTableRecordPtr& record) {
        if (auto v = weak.lock()) v->guild_brief_->update_view(record);
    });
    guild_list_view_ = view;
    view_stack_->push_view(view);
    // The table gets its rows later, when on_guild_list handles the answer; guild_list_view_ is
    // already set by then, as show_list_page requires.
    send_get_guild_page(1);
    view->set_event_listener([](int event, const std::any& data) {
        if (auto self = kz_guild_controller()) self->on_list_event(event, data);
    });
}

// The payload type depends on the event: a std::string for creating and searching, a record
// pointer for applying. A text of the wrong type counts as empty.
void KzGuildController::on_list_event(int event, const std::any& data) {
    switch (event) {
        case EVENT_GUILD_CREATE_GUILD:
            send_create_guild(arg<std::string>(data).value_or(""), "");
            break;
        case EVENT_GUILD_PRE_GUILD_PAGE:
            if (guild_list_model_) guild_list_model_->send_get_pre_guild_page();
            break;
        case EVENT_GUILD_NEXT_GUILD_PAGE:
            if (guild_list_model_) guild_list_model_->send_get_next_guild_page();
            break;
        case EVENT_GUILD_APPLY_JOIN_GUILD: {
            const auto record = arg<KzTableRecordPtr>(data);
            // Two tests, because the payload can be of another type and a pointer of the right
            // type can still be null.
            if (!record || !*record) break;
            auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
            // Without a player manager the model is null, and apply_guild receives that null
            // pointer.
            const auto own = players ? players->get_player_owner_model() : nullptr;
            const auto [sent, why] = guild_model_->apply_guild(own.get(), **record);
            if (!sent) alert(why);
            break;
        }
        case EVENT_GUILD_SEARCH_GUILD: {
            const auto text = arg<std::string>(data).value_or("");
            // Searching for nothing returns to the first page of the full list; other text is
            // matched as a guild name, with the chief name left empty.
            if (text.empty())
                send_get_guild_page(1);
            else
                search_guild("", text);
            break;
        }
        case EVENT_GUILD_CLOSE_VIEW:
            on_close_guild_list_view();
            break;
        default:
            break;
    }
}

void KzGuildController::close_guild_list_view() {
    // Acts only while the guild list is open, so a call made late does not empty the stack under
    // another guild screen.
    if (guild_list_view_) empty_stack();
}

void KzGuildController::show_list_page() {
    // A reply can come in after the list was closed, when either pointer may be null.
    if (!guild_list_view_ || !guild_list_model_) return;
    guild_list_view_->guild_table_->bind_data(guild_list_model_->guild_list_);
    guild_list_view_->update_page_info(guild_list_model_->cur_page_, guild_list_model_->total_page_);
}

// ---- the own guild ----

void KzGuildController::show_personal_guild_view() {
    begin_guild_view();
    // The chief and deputy rights are handed over once, at creation, from what the model holds at
    // this moment; the guild record follows with the reply to get_guild_info.
    auto view = KzPersonalGuildView::create(UI_WIDTH, UI_HEIGHT, guild_model_->get_is_chief(),
                                            guild_model_->is_upon_deputy_level());
    personal_view_ = view;
    view_stack_->push_view(view);
    view->set_event_listener([](int event, const std::any& data) {
        if (auto self = kz_guild_controller()) self->on_personal_event(event, data);
    });
    get_guild_info();
}

void KzGuildController::on_personal_event(int event, const std::any& data) {
    switch (event) {
        case EVENT_GUILD_SHOW_MEMBER_LIST_VIEW:
            show_member_list_view();
            break;
        case EVENT_GUILD_EXIT_MEMBER:
            guild_model_->exit_member();
            break;
        case EVENT_GUILD_ENTER_GUILD_SCENE:
            enter_guild_scene();
            break;
        case EVENT_GUILD_DISBAND_GUILD:
            guild_model_->disband_guild();
            break;
        case EVENT_GUILD_SHOW_CONTRIBUTION_VIEW:
            show_contribution_view();
            break;
        case EVENT_GUILD_EDIT_ANNOUNCE:
            guild_model_->update_guild_announce(arg<std::string>(data).value_or(""));
            break;
        case EVENT_GUILD_CLOSE_VIEW:
            on_close_personal_view();
            break;
        case EVENT_GUILD_SHOW_MONEYTREE_VIEW:
            show_moneytree_view();
            break;
        case EVENT_GUILD_SHOW_BOSS_VIEW:
            show_guild_boss_view();
            break;
        default:
            break;
    }
}

// Counterpart of close_guild_list_view: without an open own-guild screen the stack is left alone.
void KzGuildController::close_personal_view() {
    if (personal_view_) empty_stack();
}

void KzGuildController::show_member_list_view() {
    // A sub-screen is laid over the own-guild screen, so it needs the stack that begin_guild_view
    // made.
    if (!view_stack_) return;
    auto view = KzMemberListView::create(UI_WIDTH, UI_HEIGHT, guild_model_->get_can_kick(),
                                         guild_model_->get_can_appoint());
    view->init_header(guild_model_->header_tbl_);
    view->register_back_call_back([] {
        if (auto self = kz_guild_controller()) self->pop_sub_view();
    });
    view->register_view_member_call_back([](const KzTableRecordPtr& member) {
        if (auto figure = kz_figure_controller())
            figure->get_otherplayer_details(static_cast<int>(member->number("id").value_or(0)));
    });
    view->register_kick_member_call_back([](const KzTableRecordPtr& member) {
        if (auto self = kz_guild_controller())
            self->kick_member(static_cast<uint32_t>(member->number("id").value_or(0)));
    });
    view->register_appoint_call_back([](const KzTableRecordPtr& member, uint32_t position) {
        if (auto self = kz_guild_controller())
            self->guild_model_->change_position(static_cast<uint32_t>(member->number("id").value_or(0)), position);
    });
    // Turns pages within the list the model already holds; no request goes out. The list is
    // changed through a reference and the view redrawn from that same object, so the position
    // carries over to the next press. It captures nothing and can be copied into both callbacks.
    const auto page = [](bool next) {
        auto self = kz_guild_controller();
        // The press may come before the first member list has arrived, when there is nothing to
        // page through.
        if (!self || !self->member_list_view_ || !self->guild_model_->member_list_) return;
        auto& list = *self->guild_model_->member_list_;
        if (next)
            KzGuildModel::next_page(list);
        else
            KzGuildModel::pre_page(list);
        self->member_list_view_->update_view(&list);
    };
    view->register_click_next_page_call_back([page] { page(true); });
    view->register_click_pre_page_call_back([page] { page(false); });
    member_list_view_ = view;
    view_stack_->push_view(view);
    // Asked for last, when member_list_view_ is set and on_get_member_list can fill it.
    get_member_list();
}

void KzGuildController::show_contribution_view() {
    if (!view_stack_) return;
    auto view = KzGuildContributionView::create(UI_WIDTH, UI_HEIGHT);
    view->init_header(guild_model_->contribution_list_header_);
    view->register_back_call_back([] {
        if (auto self = kz_guild_controller()) self->pop_sub_view();
    });
    // The amount reaches this point after the alert in confirm_offer, so it is passed on without
    // another question.
    view->register_add_contribution([](uint32_t currency, uint32_t amount) {
        if (auto self = kz_guild_controller()) self->add_contribution(currency, amount);
    });
    contribution_view_ = view;
    view_stack_->push_view(view);
    get_contribution_list();
}

void KzGuildController::show_moneytree_view() {
    if (!view_stack_) return;
    auto view = KzGuildMoneyTreeView::create(UI_WIDTH, UI_HEIGHT);
    view->register_back_call_back([] {
        if (auto self = kz_guild_controller()) self->pop_sub_view();
    });
    view->set_event_listener([](int event, const std::any&) {
        auto self = kz_guild_controller();
        if (!self) return;
        if (event == EVENT_GUILD_WATERING_TREE) self->watering_tree();
        if (event == EVENT_GUILD_HARVEST_TREE) self->harvest_tree();
    });
    // Must be set before get_moneytree_detail, which sends nothing while this pointer is null.
    moneytree_view_ = view;
    view_stack_->push_view(view);
    get_moneytree_detail();
}

void KzGuildController::show_guild_boss_view() {
    if (!view_stack_) return;
    auto view = KzGuildBossView::create(UI_WIDTH, UI_HEIGHT);
    view->init_header(guild_model_->boss_member_rank_header_);
    view->register_back_call_back([] {
        if (auto self = kz_guild_controller()) self->pop_sub_view();
    });
    view->register_enter_boss_scene([] { log_guild("enter_guild_boss_scene has no been implemented"); });
    boss_view_ = view;
    view_stack_->push_view(view);
}

// Unlike the other screens this view is neither pushed on the stack nor remembered here; the
// caller receives the reference and decides how long it lives.
std::shared_ptr<KzGuildMailView> KzGuildController::create_guild_mail_view() {
    auto view = std::make_shared<KzGuildMailView>();
    view->set_event_listener([](int event, const std::any& data) {
        auto self = kz_guild_controller();
        if (!self) return;
        // An id that cannot be read is passed on as std::nullopt, and the confirm methods answer
        // it with an alert.
        const auto id = player_id_of(data);
        if (event == EVENT_GUILD_MAIL_AGREE_APPLY) self->confirm_agree_apply(id);
        if (event == EVENT_GUILD_MAIL_DISAGREE_APPLY) self->confirm_disagree_apply(id);
    });
    return view;
}

// ---- requests ----

void KzGuildController::send_get_guild_page(int page) {
    if (guild_list_model_) guild_list_model_->send_get_guild_page(page);
}

void KzGuildController::send_create_guild(const std::string& guild_name, const std::string& guild_aim) {
    // Kept for on_guild_create, which reads only a flag from the reply and takes the guild name
    // for its message from here.
    temp_guild_name_ = guild_name;
    const auto [sent, why] = guild_model_->send_create_guild(guild_name, guild_aim);
    if (!sent) alert(why);
}

void KzGuildController::get_member_list() {
    guild_model_->get_member_list();
}

void KzGuildController::get_guild_info() {
    guild_model_->get_guild_info();
}

// A missing id is dropped without a message, unlike in the two apply methods.
void KzGuildController::kick_member(std::optional<uint32_t> pid) {
    if (pid) guild_model_->kick_member(*pid);
}

void KzGuildController::add_contribution(uint32_t type, uint32_t num) {
    const auto [sent, why] = guild_model_->add_contribution(type, num);
    if (!sent) {
        alert(why);
        return;
    }
    // Asks for the ranking again right after sending, so that the screen can show the new totals;
    // a refused contribution leaves the list untouched.
    get_contribution_list();
}

void KzGuildController::get_contribution_list() {
    // The request needs a guild id, so it is skipped for a player without a guild.
    if (guild_model_->has_join_guild())
        guild_model_->get_contribution_list(static_cast<uint32_t>(guild_model_->get_guild_id()));
}

void KzGuildController::confirm_agree_apply(std::optional<uint32_t> player_id) {
    if (!player_id) {
        alert("无法批准，玩家的ID为空");
        return;
    }
    // The second argument carries the decision: 1 agrees to the application, 0 in the method below
    // turns it down.
    guild_model_->send_apply_confirm(*player_id, 1);
}

void KzGuildController::confirm_disagree_apply(std::optional<uint32_t> player_id) {
    if (!player_id) {
        alert("无法批准，玩家的ID为空");
        return;
    }
    guild_model_->send_apply_confirm(*player_id, 0);
}

void KzGuildController::search_guild(const std::string& chief_name, const std::string& guild_name) {
    if (guild_list_model_) guild_list_model_->search_guild(chief_name, guild_name);
}

void KzGuildController::watering_tree() {
    // Watering, harvesting and the detail request all depend on the open tree screen; without it
    // no request is sent.
    if (moneytree_view_) guild_model_->watering_tree();
}

void KzGuildController::harvest_tree() {
    if (moneytree_view_) guild_model_->harvest_tree();
}

void KzGuildController::get_moneytree_detail() {
    if (moneytree_view_) guild_model_->get_moneytree_detail();
}

void KzGuildController::enter_guild_scene() {
    log_guild("enter_guild_scene Has no written");
}

// ---- replies ----

void KzGuildController::on_guild_list(korin::Packet& packet) {
    // The list model exists only while the guild list is open, so a late reply is dropped unread.
    if (!guild_list_model_) return;
    if (!guild_list_model_->on_get_guild_list(packet)) {
        log_guild("short guild list dropped");
        return;
    }
    show_list_page();
}

void KzGuildController::on_search_guild(korin::Packet& packet) {
    if (!guild_list_model_) return;
    const auto [found, why] = guild_list_model_->on_search_guild(packet);
    // A failed search shows its reason and leaves the rows and the page number as they were.
    if (!found) {
        alert(why);
        return;
    }
    show_list_page();
}

void KzGuildController::on_guild_create(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t flag = in.readUint();
    // Tested before the flag is used, since a packet that is too short gives no usable value.
    if (in.isBad()) return;
    if (flag == guild_data::SUCCESS) {
        char text[256];
        std::snprintf(text, sizeof text, guild_data::GUILD_TIPS_CREATE_SUCCESS, temp_guild_name_.c_str());
        // The switch to the own-guild screen waits for the alert's callback. By then the
        // controller may be gone or the list closed; the first is tested here, the second in
        // close_guild_list_view.
        KzAlert::create(text, ALERT_OKCANCEL, [] {
            auto self = kz_guild_controller();
            if (!self) return;
            self->close_guild_list_view();
            self->show_personal_guild_view();
        });
        return;
    }
    const std::string why = guild_data::msg_of(flag);
    // The test is needed in spite of the one in alert: with the prefix in front the text would not
    // be empty, and a flag without a message would show the bare prefix.
    if (!why.empty()) alert("无法创建：" + why);
}

void KzGuildController::on_get_guild_info(korin::Packet& packet) {
    if (!guild_model_->on_get_guild_info(packet)) {
        log_guild("short guild record dropped");
        return;
    }
    auto guild = guild_model_->get_cur_player_guild();
    // A readable reply without a guild means that the player belongs to none, so the guild list
    // takes the place of the own-guild screen. A short packet has returned above and changes
    // nothing.
    if (!guild) {
        close_personal_view();
        show_guild_list_view();
        alert("您并没有加入任何帮派。");
        return;
    }
    if (personal_view_) personal_view_->update_view(guild);
}

void KzGuildController::on_get_member_list(korin::Packet& packet) {
    if (!guild_model_->on_get_member_list(packet)) {
        log_guild("short member list dropped");
        return;
    }
    // Passes the address of the model's own list, the object that the page buttons also work on,
    // not a copy.
    if (member_list_view_ && guild_model_->member_list_) member_list_view_->update_view(&*guild_model_->member_list_);
}

void KzGuildController::on_get_contribution_list(korin::Packet& packet) {
    const auto rows = guild_model_->on_get_contribution_list(packet);
    // The packet has been parsed by now, so the model takes it in even when the contribution
    // screen is closed.
    if (!rows || !contribution_view_) return;
    contribution_view_->update_view(rows);
    const auto& mine = guild_model_->my_contribution_;
    // Without an own entry both labels read "无" instead of keeping the values of an earlier reply.
    contribution_view_->update_my_contribution(mine ? mine->text("contribution_rank") : "无",
                                               mine ? mine->text("total") : "无");
}

// One reply serves several operations: its text is shown whether they worked or not, and then the
// type decides what to refresh. On failure the screens stay as they are.
void KzGuildController::on_guildop_status(korin::Packet& packet) {
    const auto status = guild_model_->on_guildop_status(packet);
    if (!status) return;
    alert(status->text);
    const bool ok = status->flag == guild_data::SUCCESS;
    switch (status->type) {
        case guild_data::STATUS_MEMBERS:
            if (ok) get_member_list();
            break;
        case guild_data::STATUS_EXIT:
            // Leaving the guild ends the whole guild view, sprite sheet included, whereas being
            // kicked below only empties the stack.
            if (ok) end_guild_view();
            break;
        case guild_data::STATUS_INFO:
            if (ok) get_guild_info();
            break;
        case guild_data::STATUS_KICK_DONE:
            // After a kick the list is fetched only if it is on screen; STATUS_MEMBERS above
            // fetches it in either case.
            if (ok && member_list_view_) get_member_list();
            break;
        case guild_data::STATUS_KICKED:
            if (ok && personal_view_) close_personal_view();
            break;
        default:
            break;
    }
}

void KzGuildController::on_get_moneytree_detail(korin::Packet& packet) {
    // Tested before parsing, so with the tree screen closed the model does not take in the detail
    // either.
    if (!moneytree_view_) return;
    auto detail = guild_model_->on_get_moneytree_detail(packet);
    if (!detail) return;
    moneytree_view_->update_view(detail);
    // Both button states are read after the model has parsed the packet, so they follow the new
    // detail.
    moneytree_view_->set_watering_btn_enable(guild_model_->get_can_watering());
    moneytree_view_->set_harvest_btn_enable(guild_model_->get_can_harvest());
}

void KzGuildController::on_guild_moneytree_op(korin::Packet& packet) {
    const auto op = guild_model_->on_guild_moneytree_op(packet);
    if (!op) return;
    const auto [code, result] = *op;
    // Other operation codes are left out before the result is looked at, so a failure among them
    // raises no alert here.
    if (code != guild_data::GUILD_TREE_OP_WARTERING && code != guild_data::GUILD_TREE_OP_HARVEST) return;
    if (result != guild_data::GUILD_TREE_OP_SUCCESS) {
        alert("操作失败");
        return;
    }
    // Stands after the failure alert, which therefore appears even when the tree screen has been
    // closed in the meantime.
    if (!moneytree_view_) return;
    // Only the button of the finished operation is set again; the other keeps its state.
    if (code == guild_data::GUILD_TREE_OP_WARTERING)
        moneytree_view_->set_watering_btn_enable(guild_model_->get_can_watering());
    else
        moneytree_view_->set_harvest_btn_enable(guild_model_->get_can_harvest());
}

namespace {
// The lambda runs while static objects are initialised, which files the controller class and its
// reply handlers without a call from elsewhere. The strings are the lookup names of the handlers,
// so renaming a method does not change them, and a new handler gets no packet by name until it has
// an entry here.
const bool filed = [] {
    using C = KzGuildController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_guild_list", &C::on_guild_list)
                                             .on("on_search_guild", &C::on_search_guild)
                                             .on("on_guild_create", &C::on_guild_create)
                                             .on("on_get_guild_info", &C::on_get_guild_info)
                                             .on("on_get_member_list", &C::on_get_member_list)
                                             .on("on_get_contribution_list", &C::on_get_contribution_list)
                                             .on("on_guildop_status", &C::on_guildop_status)
                                             .on("on_get_moneytree_detail", &C::on_get_moneytree_detail)
                                             .on("on_guild_moneytree_op", &C::on_guild_moneytree_op));
    return true;
}();
// Files the module name with a factory that yields an empty std::any; the controller itself is
// reached through the session.
const KzModuleRegistrar reg("legacy.Guild.KzGuildController", [] { return std::any{}; });
}  // namespace
