/*
 * Receives the server's replies for the daily rewards, keeps what they say, and opens, redraws or
 * closes the hub and banquet windows to match. A handler first reads its fields and checks the
 * reader, and only then changes state, followed by the parts of an open window that depend on it.
 * Windows open after their picture sheet has loaded, and the callbacks involved look the
 * controller up again instead of holding it, as the session may have ended by then. The banquet
 * model must exist before refresh, open, close or participate replies take effect; the info reply
 * creates it. clear_scene_part() undoes whatever is on screen.
 */
#include "src/legacy/DayReward/KzDayRewardController.hpp"

#include <chrono>

#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDRBanquetModel.hpp"
#include "src/legacy/DayReward/KzDRBanquetView.hpp"
#include "src/legacy/DayReward/KzDRDayReportView.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/DayReward/KzDayRewardPrice.hpp"
#include "src/legacy/DayReward/KzDayRewardView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzScene.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

namespace BD = KzDRBanquetDefine;

const utility::Trace log_dayreward("[KzDayRewardController]");

// The invitation button stands 60 points above the own figure's head (its model's header
// offset); kFigureHeight is the head's height for a figure without model data.
constexpr double kFigureHeight = 130;
constexpr double kInvitationAbove = 60;

// Without a socket the packet is dropped silently.
void send(korin::Packet& packet) {
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

// Null until the session has a player manager with an own character; callers test for it.
std::shared_ptr<KzPlayerModel> own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

// A town scene on screen (the login and role scenes show a placeholder record of the town type).
bool in_town() {
    auto scene = kz_current_scene();
    return scene && scene->scene_index_ == SCENE_GAME_CITY && scene->get_scene_type() == SCENE_TYPE_NORMAL;
}

std::shared_ptr<KzLayerTop> top_layer() {
    auto layers = kz_layer_mng();
    return layers ? layers->layer_top_ : nullptr;
}

}  // namespace

// Null when the session holds no controller, so every caller tests the result.
std::shared_ptr<KzDayRewardController> kz_dayreward_controller() {
    return KzSession::get<KzDayRewardController>(KzDayRewardController::MEMBER);
}

// Whole seconds of the system clock. Cooldowns are stored as end times on this same clock, so they
// can be compared with it directly.
int64_t kz_dayreward_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string KzDayRewardController::money_tree_result_text(uint32_t silver) {
    return kz_format("您打摇钱树获得金币%d", static_cast<int>(silver));
}

std::string KzDayRewardController::xinmo_result_text(uint32_t exp) {
    return kz_format("您本次心魔试炼获得经验%d", static_cast<int>(exp));
}

// Folds the running login day into the five-day cycle: 1 gives 1, 5 gives 5, 6 gives 1 and 12
// gives 2. The remainder 0 stands for the fifth day, not for a day 0.
int64_t KzDayRewardController::report_day_of(int64_t login_day) {
    const int64_t d = login_day % 5;
    return d == 0 ? 5 : d;
}

// ---- the hub ----

void KzDayRewardController::syn_open_dayreward_view(std::optional<int> index) {
    // The wait overlay covers the loading time and is removed by open_dayreward_view().
    const std::string sheet = std::string(RESOURCE_PATH) + SHEET;
    KzCache::add_cache(sheet);
    KzCache::add_cache(std::string(RESOURCE_PATH) + PICTURE);
    show_wait_overlay();
    KzLoadImage::load_image(
        {sheet},
        [index](const std::string&) {
            // The session may have ended while the sheet loaded.
            auto self = kz_dayreward_controller();
            if (!self) return;
            self->open_dayreward_view();
            // Positions count from 1. A missing or unknown one just leaves the hub on the page it
            // opened with.
            if (index && *index >= 1 && *index <= static_cast<int>(KzDayRewardConfig().size()) &&
                self->dayreward_view_)
                self->dayreward_view_->config_enter(*index);
        },
        "plist");
}

void KzDayRewardController::open_dayreward_view() {
    remove_wait_overlay();
    // One hub at a time: an older one (the automatic sign-in over an open hub) is closed first.
    if (dayreward_view_) close_dayreward_view();
    dayreward_view_ = KzDayRewardView::create();
    // Runs when the window closes by any route. The sign-in panel is dropped along with the hub,
    // so a later report reply does not redraw the panel of a closed window.
    dayreward_view_->set_close_callback([] {
        if (auto self = kz_dayreward_controller()) {
            self->dayreward_view_.reset();
            self->dayreport_view_.reset();
        }
    });
    dayreward_view_->show();
}

void KzDayRewardController::close_dayreward_view() {
    // The local copy keeps the window alive while close() runs, because the close callback resets
    // dayreward_view_ in the middle of it.
    if (auto view = dayreward_view_) view->close();
    dayreward_view_.reset();
    dayreport_view_.reset();
}

void KzDayRewardController::open_dayreport_view() {
    if (!kz_check_open(kz_sys_id("SYS_DAILY_SIGN"))) {
        log_dayreward("open_dayreport_view: the sign-in is not open");
        return;
    }
    syn_open_dayreward_view(kz_dayreward_entry_index("report_button_"));
}

// ---- exchange ----

int64_t KzDayRewardController::get_buy_gold_lefttime() const {
    // The VIP level's allowance less the exchanges made; it is not clamped at zero.
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    return KzDayRewardPrice::buy_num(kz_own_vip()) - (counts ? counts->get_count(CNT_GOLD_TO_SILVER) : 0);
}

// The count travels as one signed byte, so it must stay within 127.
void KzDayRewardController::send_buy_gold(int count) {
    auto p = Packet::create(PT_GOLD_TO_SILVER);
    p->writeByte(static_cast<int8_t>(count));
    send(*p);
}

void KzDayRewardController::update_buygold_count(int64_t) {}

void KzDayRewardController::on_buy_gold(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t cost = in.readInt();
    const int32_t silver = in.readInt();
    // A reply too short for its fields sets the reader bad and is ignored; the other handlers
    // apply the same test before they act.
    if (in.isBad()) return;
    if (auto layers = kz_layer_mng())
        layers->show_message("本次点石成金花费 " + std::to_string(cost) + " 元宝得到 " + std::to_string(silver) +
                             " 金币!");
}

// ---- the two stages ----

void KzDayRewardController::on_money_tree_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t seconds = in.readInt();
    if (in.isBad()) return;
    // The server sends the seconds left; the end time is stored so that no counter has to run.
    // With the clock at 1000 and 30 seconds left, it is 1030.
    money_tree_cooldown_end_time_ = kz_dayreward_now() + seconds;
}

void KzDayRewardController::on_xinmo_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t seconds = in.readInt();
    if (in.isBad()) return;
    // Stored as an end time in the same way as the money tree's cooldown.
    xinmo_cooldown_end_time_ = kz_dayreward_now() + seconds;
}

void KzDayRewardController::on_money_tree_result(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t silver = in.readUint();
    if (in.isBad()) return;
    // The result is shown on the top layer, and is skipped when there is none.
    if (auto top = top_layer()) top->show_copy_result(money_tree_result_text(silver));
}

void KzDayRewardController::on_xinmo_result(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t exp = in.readUint();
    if (in.isBad()) return;
    if (auto top = top_layer()) top->show_copy_result(xinmo_result_text(exp));
}

// ---- banquet ----

void KzDayRewardController::send_banquet_info() {
    // The request has no body. Its reply arrives in on_banquet_info(), which builds the model and
    // opens the window.
    auto p = Packet::create(PT_BANQUET_INFO);
    send(*p);
}

void KzDayRewardController::close_banquet_view() {
    // The member is emptied before close() runs, so the close callback finds nothing left to
    // release and a nested call does nothing. The countdown timer is stopped first.
    if (auto view = std::move(banquet_view_)) {
        view->safe_delete_timer();
        view->close();
    }
    banquet_view_.reset();
}

// banquet_model_ must be set before this is called, since the window is built from it once the
// sheet has loaded.
void KzDayRewardController::show_banquet_view() {
    show_wait_overlay();
    const std::string sheet = std::string(RESOURCE_PATH) + BD::BANQUET_RESOURCE_PLIST;
    KzCache::add_cache(sheet);
    KzLoadImage::load_image(
        {sheet},
        [](const std::string&) {
            auto self = kz_dayreward_controller();
            // The session or the model may have gone during loading. No window will open then, so
            // the overlay has to come down here.
            if (!self || !self->banquet_model_) {
                remove_wait_overlay();
                return;
            }
            // A second info reply may have opened a window while this sheet was loading; it is
            // closed so that only one remains.
            self->close_banquet_view();
            self->banquet_view_ = KzDRBanquetView::create(self->banquet_model_);
            self->banquet_view_->set_close_callback([] {
                if (auto c = kz_dayreward_controller()) c->banquet_view_.reset();
            });
            self->banquet_view_->show();
        },
        "plist");
}

namespace {

// A banquet level the window can show: 1..BANQUET_MAX_LEVEL. A reply with another is ignored
// with a log line, as the level tables have no row for it.
bool banquet_level_known(int64_t level, const char* reply) {
    // The reply's name serves only the log line.
    if (level >= 1 && level <= BD::BANQUET_MAX_LEVEL) return true;
    trace(std::string("[ERR][KzDayRewardController] ") + reply + ": banquet level " + std::to_string(level) +
          " out of range, ignored");
    return false;
}

}  // namespace

void KzDayRewardController::on_banquet_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t flag = in.readUint();
    // The model reads itself from the same reader, straight after the flag, so the flag must be
    // taken first. It stays a local until all checks pass, and a bad reply leaves the current
    // model and windows alone.
    auto model = std::make_shared<KzDRBanquetModel>(in);
    if (in.isBad()) return;
    // The player's own banquet level must always be valid. The level of the banquet in progress is
    // checked only when the state is not READY.
    if (!banquet_level_known(model->my_banquet_level_, "ST_BANQUET_INFO") ||
        (model->my_banquet_state_ != BD::BANQUET_STATE_READY &&
         !banquet_level_known(model->banquet_level_, "ST_BANQUET_INFO")))
        return;
    close_dayreward_view();
    // The old window goes before its model is replaced.
    close_banquet_view();
    banquet_model_ = std::move(model);
    // A login reply only stores the model, without a window. can_show() needs that model before it
    // lets an invitation appear.
    if (flag != BD::IS_LOGIN) show_banquet_view();
}

void KzDayRewardController::on_banquet_refresh(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t result = in.readUint();
    const uint32_t level = in.readUint();
    // Without a model there is nothing to update, so the reply is dropped even when it reports a
    // failure.
    if (in.isBad() || !banquet_model_) return;
    if (result != BD::SUCCESS) {
        if (auto layers = kz_layer_mng()) layers->show_message("刷新失败。。。");
        return;
    }
    if (!banquet_level_known(level, "ST_BANQUET_REFRESH")) return;
    // Only the own level changes here, so just the three parts that depend on it are redrawn: the
    // silver, the level and the refresh button.
    banquet_model_->set_my_banquet_level(level);
    if (auto v = banquet_view_) {
        v->refresh_curren_silver_label(*banquet_model_);
        v->refresh_banquet_level(*banquet_model_);
        v->refresh_refresh_banquet_botton(*banquet_model_);
    }
}

void KzDayRewardController::on_banquet_open(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t state = in.readUint();
    const std::string host = in.readString();
    const uint32_t seconds = in.readUint();
    const uint32_t level = in.readUint();
    // Every check comes before the first setter, so a refused reply leaves the model untouched.
    if (in.isBad() || !banquet_model_ || !banquet_level_known(level, "ST_BANQUET_OPEN")) return;
    auto& m = *banquet_model_;
    m.set_my_banquet_state(state);
    m.set_host_name(host);
    m.set_count_down_time(seconds);
    // This is the level of the banquet in progress; the player's own level, which a refresh
    // changes, is a separate field and stays as it is.
    m.set_banquet_level(level);
    if (auto v = banquet_view_) {
        v->refresh_curren_silver_label(m);
        v->refresh_count_down_timer(m);
        v->refresh_open_banquet_botton(m);
        v->refresh_refresh_banquet_botton(m);
        v->refresh_participator_background(m);
        v->refresh_close_banquet_botton(m);
        v->refresh_banquet_state(m);
        v->refresh_host_label(m);
    }
}

// Returns the model to the state the server names and empties the guest list. The own banquet
// level and the remaining times come with the reply, because they differ from those before the
// banquet.
void KzDayRewardController::on_banquet_close(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t state = in.readUint();
    const uint32_t level = in.readUint();
    const uint32_t left = in.readUint();
    if (in.isBad() || !banquet_model_ || !banquet_level_known(level, "ST_BANQUET_CLOSE")) return;
    auto& m = *banquet_model_;
    m.set_my_banquet_state(state);
    m.set_my_banquet_level(level);
    m.set_my_banquet_left_times(left);
    // The count and the list are separate fields, so both must be cleared together.
    m.set_participator_count(0);
    m.participator_list_.clear();
    // The model is complete at this point; the refresh calls read only from it, so they must stay
    // below the setters.
    if (auto v = banquet_view_) {
        v->refresh_curren_silver_label(m);
        v->refresh_count_down_timer(m);
        v->refresh_open_banquet_botton(m);
        v->refresh_refresh_banquet_botton(m);
        v->refresh_close_banquet_botton(m);
        v->refresh_participator_background(m);
        v->refresh_participator_list(m);
        v->refresh_banquet_level(m);
        v->refresh_banquet_state(m);
        v->refresh_host_label(m);
    }
}

void KzDayRewardController::on_banquet_participate(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t state = in.readUint();
    const std::string host = in.readString();
    const uint32_t level = in.readUint();
    const uint32_t seconds = in.readUint();
    if (in.isBad() || !banquet_model_ || !banquet_level_known(level, "ST_BANQUET_PARTICIPATE")) return;
    auto& m = *banquet_model_;
    // The guest list follows the four head fields in the packet, so the model reads it from the
    // same reader at exactly this point. The reader is tested again afterwards, since only now is
    // the whole packet consumed.
    m.set_participator_list(in);
    if (in.isBad()) return;
    m.set_banquet_level(level);
    m.set_host_name(host);
    m.set_my_banquet_state(state);
    m.set_count_down_time(seconds);
    if (auto v = banquet_view_) {
        v->refresh_curren_silver_label(m);
        v->refresh_open_banquet_botton(m);
        v->refresh_participator_background(m);
        v->refresh_participator_list(m);
        v->refresh_close_banquet_botton(m);
        v->refresh_banquet_state(m);
        v->refresh_refresh_banquet_botton(m);
        v->refresh_banquet_level(m);
        v->refresh_host_label(m);
    }
}

void KzDayRewardController::on_banquet_participate_cd(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t seconds = in.readUint();
    if (in.isBad()) return;
    // Holds the end time of the cooldown, not its length.
    banquet_participate_cd_ = kz_dayreward_now() + seconds;
}

// An invitation appears only in town, for a player who is not the host, after the cooldown, and
// while the own banquet state is READY. The first two tests are made on current data, so the
// answer can change from one call to the next.
bool KzDayRewardController::can_show() const {
    if (!in_town()) return false;
    auto own = own_model();
    if (!own || own->get_player_name().value_or("") == host_name_) return false;
    // The end second itself still counts as waiting: with an end time of 1030 the invitation may
    // appear from 1031 on.
    if (kz_dayreward_now() - banquet_participate_cd_ <= 0) return false;
    return banquet_model_ && banquet_model_->my_banquet_state_ == BD::BANQUET_STATE_READY;
}

// Both pointers are emptied before their nodes are removed, and an absent part is skipped, so this
// may be called when no invitation is shown.
void KzDayRewardController::safe_clear_banquet_button() {
    if (auto b = std::move(banquet_button_)) b->remove_from_parent();
    if (auto e = std::move(banquet_effect_)) e->remove_from_parent();
}

void KzDayRewardController::on_banquet_id_broadcast(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    const std::string host = in.readString();
    if (in.isBad()) return;
    // Stored before can_show() is asked, because that compares the new host with the own name.
    // They are kept even when no button appears.
    banquet_id_ = id;
    host_name_ = host;
    if (!can_show()) return;
    safe_clear_banquet_button();
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto figure = players && players->get_player_owner() ? players->get_player_owner()->get_figure_node() : nullptr;
    // The button hangs on the own figure, so without one there is nowhere to put it.
    if (!figure) return;
    // Above the figure's head: its model's header offset, where its name stands.
    LegacyPoint head{0, kFigureHeight};
    if (auto player = std::dynamic_pointer_cast<KzPlayer>(figure); player && !player->animates_.empty())
        head = LegacyPoint{player->animates_.headerOffset.x, player->animates_.headerOffset.y};
    // For a figure without model data this is 130 + 60 = 190 points above its origin, times g_res.
    const double x = head.x * g_res, y = (head.y + kInvitationAbove) * g_res;
    banquet_effect_ = std::make_shared<KzSprite>();
    banquet_effect_->set_sprite_from_frame_name(BD::PEACH_EFFECT);
    banquet_effect_->set_position(x, y);
    if (banquet_effect_->core_)
        banquet_effect_->core_->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5, 360)));
    figure->add_child(banquet_effect_);
    // Button and effect are children of the figure at the same point, so they move along with it.
    banquet_button_ = std::make_shared<KzButton>(
        "plist", BD::PEACH,
        [] {
            if (auto self = kz_dayreward_controller()) {
                // The invitation goes away at the press, whatever the player then answers;
                // banquet_id_ and host_name_ stay for the confirmation box.
                self->safe_clear_banquet_button();
                self->send_banquet_participate();
            }
        },
        TOUCH_LAYER_UI);
    banquet_button_->set_position(x, y);
    if (banquet_button_->core_) banquet_button_->core_->setName("banquet_invitation");
    figure->add_child(banquet_button_);
}

void KzDayRewardController::send_banquet_participate() {
    // The host's name is put into the text when the box opens, whereas banquet_id_ is read when
    // the player confirms. Cancelling sends nothing.
    KzAlert::create(host_name_ + "正在举办蟠桃宴会，邀请你的参与！（参与可获得大量金币奖励哦！）", ALERT_OKCANCEL, [] {
        auto self = kz_dayreward_controller();
        if (!self) return;
        auto p = Packet::create(PT_BANQUET_PARTICIPATE);
        p->writeUint(self->banquet_id_);
        send(*p);
    });
}

void KzDayRewardController::on_banquet_id_delete(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t id = in.readUint();
    if (in.isBad()) return;
    // Only the banquet announced last has a button, so a message about an earlier one leaves it
    // standing.
    if (id == banquet_id_) safe_clear_banquet_button();
}

// ---- sign-in ----

std::tuple<std::optional<bool>, std::optional<int64_t>, std::optional<int64_t>>
KzDayRewardController::get_report_info() const {
    // All three are empty until the first report reply has been read.
    return {report_flag_, report_value_, report_current_day_};
}

void KzDayRewardController::send_report_done(int day) {
    auto p = Packet::create(PT_REPORT_DONE);
    p->writeInt(day);
    send(*p);
}

void KzDayRewardController::on_report_info(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int32_t flag = in.readInt();
    const int32_t bits = in.readInt();
    // The value is not used, but it must be read to bring the reader to the login day behind it.
    in.readInt();  // the server's opening time
    const uint32_t login_day = in.readUint();
    if (in.isBad()) return;
    report_flag_ = flag != 0;
    report_value_ = bits;
    // The claimed bits and this day use the same numbering from 1 to 5; login day 7, for example,
    // becomes day 2.
    report_current_day_ = report_day_of(login_day);
    // An open panel is only redrawn. Going on to check_dayreport() would close the hub and open it
    // again while the player is using it.
    if (auto panel = dayreport_view_) {
        panel->update_require_btn();
        return;
    }
    check_dayreport();
}

// Opens the sign-in unasked, but only in town, for a character that is not newly created and has
// not signed today. An unset flag counts as not signed.
void KzDayRewardController::check_dayreport() {
    if (!in_town()) return;
    auto own = own_model();
    if (report_flag_.value_or(false) || !own || own->is_new_create()) return;
    open_dayreport_view();
}

// ---- life cycle ----

void KzDayRewardController::clear_scene_part() {
    // The hub is released here without calling its close(), so its two timers are stopped by hand
    // first.
    if (auto view = std::move(dayreward_view_)) {
        view->safe_delete_money_tree_timer();
        view->safe_delete_xinmo_timer();
    }
    dayreward_view_.reset();
    dayreport_view_.reset();
    close_banquet_view();
    safe_clear_banquet_button();
    // Forgets the current invitation. The banquet model, the cooldown end times and the sign-in
    // state are kept.
    banquet_id_ = 0;
    host_name_.clear();
}

// Both ends of the life cycle, destroy() and release(), do the same clearing, which finds nothing
// left to do when it runs a second time.
void KzDayRewardController::destroy() {
    clear_scene_part();
}

void KzDayRewardController::release() {
    clear_scene_part();
}

namespace {
// The constant exists so that its initialiser runs at program start and files the controller with
// the session.
const bool filed = [] {
    using C = KzDayRewardController;
    // Ties each handler to the name under which packets are delivered to it. A new handler needs
    // its own entry here, and the name strings must not change on their own when a method is
    // renamed.
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_buy_gold", &C::on_buy_gold)
                                             .on("on_money_tree_info", &C::on_money_tree_info)
                                             .on("on_money_tree_result", &C::on_money_tree_result)
                                             .on("on_xinmo_info", &C::on_xinmo_info)
                                             .on("on_xinmo_result", &C::on_xinmo_result)
                                             .on("on_banquet_info", &C::on_banquet_info)
                                             .on("on_banquet_refresh", &C::on_banquet_refresh)
                                             .on("on_banquet_open", &C::on_banquet_open)
                                             .on("on_banquet_close", &C::on_banquet_close)
                                             .on("on_banquet_participate", &C::on_banquet_participate)
                                             .on("on_banquet_participate_cd", &C::on_banquet_participate_cd)
                                             .on("on_banquet_id_broadcast", &C::on_banquet_id_broadcast)
                                             .on("on_banquet_id_delete", &C::on_banquet_id_delete)
                                             .on("on_report_info", &C::on_report_info));
    return true;
}();
}  // namespace

// The controller's windows read the gold-exchange and report tables, so they load with it.
static KzModuleRegistrar registrar("legacy.DayReward.KzDayRewardController", [] {
    require_ex("Data/prop_buy_gold");
    require_ex("Data/prop_report");
    return std::any{};
});
