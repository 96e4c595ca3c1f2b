/*
 * Sends the arena's request packets and turns the server's replies into the fields the screen
 * reads. The information reply fills nearly all of that state at once and then replaces the
 * screen; the other replies touch a few fields or the screen alone, so they test athletic_view_
 * before using it. The two list-carrying replies are parsed into locals first and stored after the
 * reader is checked. A static initializer at the end files the reply methods with the session by
 * name.
 */
#include "src/legacy/Athletic/KzAthleticController.hpp"

#include <chrono>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Athletic/KzAthleticDefine.hpp"
#include "src/legacy/Athletic/KzAthleticView.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Count/prop_count_ctrl.hpp"
#include "src/legacy/Data/prop_athletic.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Scene/KzScene.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

const utility::Trace log_athletic("[KzAthleticController]");

// Sends a packet with no body, for the requests that are told apart by type alone. Without a
// socket nothing is sent and the caller is not told.
void send_type(uint16_t type) {
    auto packet = Packet::create(type);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

// Also false while there is no scene manager or no current scene, so a reply that arrives between
// scenes counts as outside a town.
bool in_town() {
    auto scenes = kz_scene_mng();
    auto scene = scenes ? scenes->get_current_scene() : nullptr;
    return scene && scene->get_scene_type() == SCENE_TYPE_NORMAL;
}

// The settings are looked up under key 1. The callers test the pointer and answer a price of 0
// without a row.
const KzPropAthleticRow* settings() {
    return propAthletic().get(1);
}

}  // namespace

std::shared_ptr<KzAthleticController> kz_athletic_controller() {
    return KzSession::get<KzAthleticController>(KzAthleticController::MEMBER);
}

// Returns a reference to the stored function, so assigning to clock() replaces the time source for
// both recieve_time_ and cd_left(), which must use the same one.
std::function<int64_t()>& KzAthleticController::clock() {
    static std::function<int64_t()> now = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    return now;
}

// ---- requests ----

void KzAthleticController::do_athletic_quest() {
    send_type(PT_ATHLETIC_INFO);
}

void KzAthleticController::ask_hero_list() {
    send_type(PT_HERO_LIST);
}

void KzAthleticController::add_challenge_time() {
    send_type(PT_ADD_CHALLENGE_TIME);
}

void KzAthleticController::clear_challenge_cd() {
    send_type(PT_CLEAR_CHALLENGE_CD);
}

void KzAthleticController::get_reward() {
    if (athletic_view_) athletic_view_->set_reward_enable(false);
    send_type(PT_ATHLETIC_GET_REWARD);
}

// Positions count from 1: with five opponents 1 to 5 are sent, 0 and 6 do nothing. The test for 0
// has to come before the subtraction, because position is unsigned and 0 - 1 would wrap to a huge
// index.
void KzAthleticController::send_pt_challenge(size_t position) {
    if (position < 1 || position > challenge_list_.size()) return;
    auto packet = Packet::create(PT_ENTER_STAGE);
    packet->writeUint(KzAthleticDefine::ATHLETIC_RES_ID);
    packet->writeUint(0);
    packet->writeUint(challenge_list_[position - 1].player_id_);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

// ---- the screen ----

void KzAthleticController::show_record_list() {
    if (athletic_view_) athletic_view_->show_record();
}

// Joins the age of the fight, who challenged whom, the outcome and the change of rank. With
// challenger_ 1, win_ 1 and ranks 8 to 5 the line ends in "你获胜了!排名升至第5名".
std::string KzAthleticController::record_line(const KzAthleticFightRecord& r) {
    std::string line = KzUtil::get_time_str_chinese(r.seconds_ago_) + "前 ";
    if (r.challenger_ == 1)
        line += "你挑战了" + r.other_name_ + ", ";
    else
        line += r.other_name_ + "挑战了你" + ", ";
    line += r.win_ == 1 ? "你获胜了!" : "你战败了!";
    // A smaller number is a better rank, so 8 to 5 is a rise and 5 to 8 a fall.
    if (r.rank_before_ == r.rank_after_)
        line += "排名不变";
    else if (r.rank_before_ > r.rank_after_)
        line += "排名升至第" + std::to_string(r.rank_after_) + "名";
    else
        line += "排名降到第" + std::to_string(r.rank_after_) + "名";
    return line;
}

std::vector<std::string> KzAthleticController::convert_record() const {
    std::vector<std::string> lines;
    for (const auto& r : role_athletic_info_.record_list_) lines.push_back(record_line(r));
    return lines;
}

void KzAthleticController::set_add_time(uint32_t add_time) {
    add_time_ = add_time;
    if (athletic_view_) athletic_view_->set_add_time_enable(add_time > 0);
}

// With cd_time_ 300 received at second 1000, the answer at second 1120 is 300 - 120 = 180. It goes
// below zero once the cool-down has run out, so callers must not take it for unsigned.
int64_t KzAthleticController::cd_left() const {
    return static_cast<int64_t>(role_athletic_info_.cd_time_) - (clock()() - recieve_time_);
}

// The price comes from the settings row, given the counter's InitCount and the purchases left. A
// missing row or counter gives 0.
int64_t KzAthleticController::add_time_price() const {
    const auto* row = settings();
    const auto counter = propCountCtrl(COUNT_CTRL_CHALLENGE_ADD_TIME);
    if (!row || !counter) return 0;
    return row->add_time_price(counter->InitCount, add_time_);
}

int64_t KzAthleticController::clear_cd_price() const {
    const auto* row = settings();
    return row ? row->clear_cd_price(cd_left()) : 0;
}

// Compares identity before resetting, so a screen that reports late, after a newer one took its
// place, does not clear the newer one.
void KzAthleticController::forget_view(const KzAthleticView* view) {
    if (athletic_view_.get() == view) athletic_view_.reset();
}

// ---- replies ----

void KzAthleticController::on_athletic_info(korin::Packet& packet) {
    // Checked before anything is read, so a reply outside a town leaves the stored state and the
    // screen as they were.
    if (!in_town()) {
        log_athletic("on_athletic_info outside a town, dropped");
        return;
    }
    korin::PacketReader in(packet);
    if (in.readUbyte() != KzAthleticDefine::ATHLETICOP_SUCCESS || in.isBad()) return;
    KzAthleticRoleModel own;
    own.read(in);
    // Both lists share one layout: a count, then the entries. The count is checked against 22
    // bytes per entry (4 + 2 + 4 * 4) before the vector is sized by it.
    const auto read_list = [&in] {
        std::vector<KzAthleticModel> list(in.readCount(KzAthleticModel::WIRE_BYTES));
        for (auto& entry : list) entry.read(in);
        return list;
    };
    // Both calls advance the same reader, so the top five must be read before the opponents.
    auto top5 = read_list();
    auto opponents = read_list();
    const uint32_t left = in.readUint();
    const uint32_t buys = in.readUint();
    // The value is not kept, but it must be read so that the money after it starts at the right
    // byte.
    in.readUint();  // the reward time
    const uint32_t money = in.readUint();
    const uint32_t xiuwei = in.readUint();
    const uint8_t status = in.readUbyte();
    // Up to here only locals were filled, so a short packet changes no field.
    if (in.isBad()) {
        log_athletic("short arena information dropped");
        return;
    }
    role_athletic_info_ = std::move(own);
    pop5_list_ = std::move(top5);
    pop5_list_len_ = pop5_list_.size();
    challenge_list_ = std::move(opponents);
    challenge_list_len_ = challenge_list_.size();
    left_challenge_ = left;
    add_time_ = buys;
    // Stamped together with the new cd_time_, because cd_left() subtracts the time since this
    // moment.
    recieve_time_ = clock()();
    reward_money_ = money;
    reward_xiuwei_ = xiuwei;
    reward_status_ = status;

    if (athletic_view_) {
        // The member is cleared first, so whatever close() sets off finds no open screen, while
        // the local reference keeps the old view alive until close() has returned.
        auto old = athletic_view_;
        athletic_view_.reset();
        old->close();
    }
    // Created after the fields above are stored, so the new screen meets the new information and
    // not the previous one.
    athletic_view_ = KzAthleticView::create();
    athletic_view_->show();
}

void KzAthleticController::on_hero_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint8_t result = in.readUbyte();
    if (result == KzAthleticDefine::ATHLETICOP_SUCCESS && !in.isBad()) {
        // The count is a single byte, so there are at most 255 rows; it is then checked against 30
        // bytes per row (4 + 2 + 6 * 4).
        std::vector<KzAthleticHero> heroes(in.readUbyte());
        in.checkCount(static_cast<int64_t>(heroes.size()), KzAthleticHero::WIRE_BYTES);
        for (auto& h : heroes) {
            h.player_id_ = in.readUint();
            h.player_name_ = in.readString();
            h.player_level_ = in.readUint();
            h.player_job_ = in.readUint();
            h.player_sex_ = in.readUint();
            h.rank_ = in.readUint();
            h.series_ = in.readUint();
            h.online_ = in.readUint();
        }
        // A short list is dropped whole and the earlier hero_list_ stays.
        if (in.isBad()) {
            log_athletic("short hero list dropped");
        } else {
            hero_list_ = std::move(heroes);
            hero_list_len_ = hero_list_.size();
        }
    }
    // Runs after a failed or short reply too; the screen then works from the list already held.
    if (athletic_view_) athletic_view_->init_hero_list();
}

void KzAthleticController::on_add_challenge_time(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t left = in.readUint();
    const uint32_t buys = in.readUint();
    if (in.isBad()) return;
    // The fields are updated even with no screen open; the screen, if there is one, is told
    // afterwards.
    left_challenge_ = left;
    set_add_time(buys);
    if (athletic_view_) athletic_view_->reset_challenge_time(left, buys);
}

void KzAthleticController::on_clear_challenge_cd() {
    if (athletic_view_) athletic_view_->clear_challenge_time();
}

void KzAthleticController::on_challenge_result(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint8_t result = in.readUbyte();
    // Here xiuwei comes before money, the reverse of their order in on_athletic_info.
    const uint32_t xiuwei = in.readUint();
    const uint32_t money = in.readUint();
    if (in.isBad()) return;
    // The result goes to the top layer and not to athletic_view_, which a scene change has already
    // forgotten. The wait is removed before the result is shown.
    if (auto layers = kz_layer_mng()) {
        layers->remove_wait();
        if (layers->layer_top_) layers->layer_top_->show_athletic_result(result, xiuwei, money);
    }
}

void KzAthleticController::on_have_athletic_reward() {
    // Without a screen the notice is ignored; the next information reply brings the reward status
    // anyway.
    if (!athletic_view_) return;
    reward_status_ = KzAthleticDefine::ATHLETIC_HAVE_REWARD;
    athletic_view_->reset_reward_button();
}

void KzAthleticController::destroy() {
    release();
}

void KzAthleticController::release() {
    // The screen goes with its scene; its cool-down timer must not outlive it.
    if (athletic_view_) athletic_view_->safe_del_count_down_timer();
    athletic_view_.reset();
}

namespace {
// Runs during static initialization; the bool exists to make the lambda run once. The strings are
// the names under which the replies are filed, so renaming a method does not change them.
const bool filed = [] {
    using C = KzAthleticController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_athletic_info", &C::on_athletic_info)
                                             .on("on_hero_list", &C::on_hero_list)
                                             .on("on_challenge_result", &C::on_challenge_result)
                                             .on("on_clear_challenge_cd", &C::on_clear_challenge_cd)
                                             .on("on_add_challenge_time", &C::on_add_challenge_time)
                                             .on("on_have_athletic_reward", &C::on_have_athletic_reward)
                                             .on("on_athletic_top5_change", &C::on_athletic_top5_change));
    // The HUD's arena entry, which the daily-quest shortcut takes for the arena task.
    KzUIConfig::file_entry("do_athletic_show", [] {
        // The controller is looked up on each tap, because it belongs to one login and a stored
        // pointer could go stale.
        if (auto athletic = kz_athletic_controller()) athletic->do_athletic_quest();
    });
    return true;
}();
const KzModuleRegistrar reg("legacy.Athletic.KzAthleticController", [] { return std::any{}; });
}  // namespace
