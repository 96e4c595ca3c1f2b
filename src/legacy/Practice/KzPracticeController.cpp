/*
 * Runs the practice window against the server's practice time. Opening the window sends a request;
 * the reply goes to the view, which calls back to start the ticker, and each tick pushes new
 * figures into the view. Whether a window is held decides what a reply does: with one it updates
 * the figures, without one it can only lead to a notice. Timer and window callbacks look the
 * controller up in the session when they run instead of holding a pointer to it.
 */
#include "src/legacy/Practice/KzPracticeController.hpp"

#include <algorithm>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_practice.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/GameChat/KzDelayMsgController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Practice/KzPracticeView.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

const utility::Trace log_practice("[KzPracticeController]");

// Sends a packet with a type and no body; without a socket the request is silently dropped.
void send_type(uint16_t type) {
    auto packet = Packet::create(type);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

std::shared_ptr<KzPlayerModel> own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

}  // namespace

std::shared_ptr<KzPracticeController> kz_practice_controller() {
    return KzSession::get<KzPracticeController>(KzPracticeController::MEMBER);
}

// The division comes first and drops the started minute: 150 seconds at rate 20 give 2 * 20 = 40.
int KzPracticeController::practice_exp(int seconds, int rate) {
    return seconds / 60 * rate;
}

// For example, 3725 seconds become "1:2:5".
std::string KzPracticeController::time_text(int seconds) {
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60) + ":" +
           std::to_string(seconds % 60);
}

// No own character, or a level without a row in the table, gives a rate of 0; an unset level is
// looked up as 0.
int KzPracticeController::own_rate() {
    const auto own = own_model();
    const auto* row = own ? propPractice().get(own->get_level().value_or(0)) : nullptr;
    return row ? static_cast<int>(row->PracticeMinExp) : 0;
}

// A missing character or an unset VIP level counts as VIP level 0.
int KzPracticeController::own_cap() {
    const auto own = own_model();
    return static_cast<int>(vip_practice_cap_seconds(propVip(), own ? own->get_vip().value_or(0) : 0));
}

void KzPracticeController::open_practice() {
    // Takes an earlier window off the screen first, since the assignment below drops the only
    // reference kept here.
    if (practice_view_) practice_view_->remove_from_parent();
    practice_view_ = KzPracticeView::create();
    practice_view_->set_close_callback([] {
        if (auto self = kz_practice_controller()) self->close_practice();
    });
    practice_view_->show();
    // Asked for once the window is held, because on_practice_time takes a reply without a window
    // as a reason for a notice.
    send_practice_time();
}

void KzPracticeController::close_practice() {
    practice_view_.reset();
}

void KzPracticeController::send_practice_time() {
    send_type(PT_PRACTICE_TIME);
}

void KzPracticeController::on_practice_time(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int seconds = static_cast<int>(in.readUint());
    // The flag is checked after the read, so a value from a packet that was too short is never
    // used.
    if (in.isBad()) {
        log_practice("short practice time dropped");
        return;
    }
    if (practice_view_) {
        time_known_ = true;
        practice_view_->update_practice(seconds);
        return;
    }
    // Full while the window is closed: a notice the player can open it from.
    if (seconds < own_cap()) return;
    if (auto* notices = kz_delay_msg_controller())
        notices->push_msg("xiulian", [] {
            KzAlert::create("修炼经验已满，快去领取吧！", ALERT_OK, [] {
                if (auto self = kz_practice_controller()) self->open_practice();
            });
        });
}

void KzPracticeController::create_timer(int sum_time) {
    // Without this, a second reply would leave two tickers running and the time would advance
    // twice a second.
    if (timer_) KzTimerMng::del_timer(timer_);
    sum_time_ = sum_time;
    // Rate and cap are read once here and stay fixed until the ticker is started again.
    rate_ = own_rate();
    cap_ = own_cap();
    blink_shown_ = true;
    timer_ = KzTimerMng::add_timer(1, [](double) {
        if (auto self = kz_practice_controller()) self->tick();
    });
}

void KzPracticeController::tick() {
    // Closing the window does not stop the ticker; the next tick finds no window and removes the
    // timer.
    if (!practice_view_) {
        KzTimerMng::del_timer(timer_);
        timer_.reset();
        return;
    }
    int t = sum_time_.value_or(0);
    // With a cap of 14400, a time of 14399 steps to 14400 and stays visible; from the next tick on
    // it holds at 14400 and the visibility flips each second.
    if (t >= cap_) {
        // At the cap the time stands and blinks.
        t = cap_;
        blink_shown_ = !blink_shown_;
    } else {
        blink_shown_ = true;
        ++t;
    }
    sum_time_ = t;
    // The check avoids dividing by a cap of 0, and 100.0 keeps the fraction: 3600 of 14400 gives
    // 25.
    const double percent = cap_ > 0 ? 100.0 * t / cap_ : 0;
    practice_view_->show_figures(practice_exp(t, rate_), percent, time_text(t), blink_shown_);
}

void KzPracticeController::send_draw_practice_exp() {
    // Refuses only on a known time: 599 seconds is turned down here and 600 is sent. While the
    // time is unknown the request goes out and the server decides.
    if (time_known_ && sum_time_ && *sum_time_ < DRAW_SECONDS) {
        if (auto layers = kz_layer_mng()) layers->show_message("你当前修炼时间不足十分钟，暂时无法领取经验");
        return;
    }
    send_type(PT_DRAW_PRACTICE_EXP);
}

void KzPracticeController::destroy() {
    practice_view_.reset();
}

void KzPracticeController::release() {
    practice_view_.reset();
}

namespace {
const bool filed = [] {
    using C = KzPracticeController;
    // Files the controller as a session member together with the packet method it answers to,
    // keyed by the method's name.
    KzSession::file_member<C>(C::MEMBER,
                              KzPacketMethodTable<C>().on("on_practice_time", &C::on_practice_time));
    return true;
}();
const KzModuleRegistrar reg("legacy.Practice.KzPracticeController", [] { return std::any{}; });
}  // namespace
