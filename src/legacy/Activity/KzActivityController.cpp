/*
 * Keeps the reward lists the server last sent, sends claims and gift codes, and manages two
 * windows. Opening takes two steps: a syn_open method starts loading the sheet, and the load
 * callback looks the controller up again and calls the matching open method. A reward packet
 * replaces both lists and then refreshes the activity window if there is one. Sending a claim
 * leaves the lists as they are.
 */
#include "src/legacy/Activity/KzActivityController.hpp"

#include <algorithm>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Activity/KzActivityView.hpp"
#include "src/legacy/Activity/KzNorMalActivityView.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureController.hpp"

namespace {
const utility::Trace log_activity("[KzActivityController]");
using R = korin::PacketReader;

// Marks the sheet for release at the next large scene load, shows the wait overlay and loads
// the sheet; when it has loaded and the session still has the controller, opens the window.
void load_then(const char* sheet, const char* picture, void (KzActivityController::*open)()) {
    const std::string path = std::string(RESOURCE_PATH) + sheet;
    KzCache::add_cache(path);
    KzCache::add_cache(std::string(RESOURCE_PATH) + picture);
    // Each way out of the callback must take the overlay down again: the branch without a
    // controller does so itself, and both open methods do it first.
    show_wait_overlay();
    KzLoadImage::load_image(
        {path},
        [open](const std::string&) {
            // Looked up afresh instead of captured, since the controller may be gone by the time
            // the sheet has loaded.
            auto self = kz_activity_controller();
            if (!self) {
                remove_wait_overlay();
                return;
            }
            ((*self).*open)();
        },
        "plist");
}
}  // namespace

std::shared_ptr<KzActivityController> kz_activity_controller() {
    return KzSession::get<KzActivityController>(KzActivityController::MEMBER);
}

std::vector<int64_t> KzActivityController::numbers_of(const std::string& text) {
    std::vector<int64_t> out;
    // Empty between numbers, which keeps "no digits yet" apart from the number 0: "0,7" gives 0
    // and 7.
    std::optional<int64_t> run;
    // The cap is 922337203685477571. One more digit gives at most cap * 10 + 9 =
    // 9223372036854775719, which still fits in int64_t before min() brings it back down.
    constexpr int64_t kCap = INT64_MAX / 10 - 9;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            // An absurdly long run stays at the cap instead of overflowing.
            run = std::min(kCap, run.value_or(0) * 10 + (ch - '0'));
        } else if (run) {
            out.push_back(*run);
            run.reset();
        }
    }
    // A text that ends in a digit has no separator to close its last number: in "10,20" the 20 is
    // added here.
    if (run) out.push_back(*run);
    return out;
}

void KzActivityController::syn_open_activity_view() {
    load_then(SHEET, PICTURE, &KzActivityController::open_activity_view);
}

void KzActivityController::open_activity_view() {
    remove_wait_overlay();
    // Two loads may finish one after the other; closing the earlier window leaves just the newest
    // one open.
    if (activity_view_) activity_view_->close();
    activity_view_ = KzActivityView::create();
    activity_view_->show();
}

void KzActivityController::close_activity_view() {
    // Runs even when no activity window is open.
    if (auto treasure = kz_vip_treasure_controller()) treasure->close_view();
    // The member is emptied before close() runs, so a nested call to this method would find
    // nothing left to close. The local pointer keeps the window alive meanwhile.
    auto view = std::move(activity_view_);
    activity_view_.reset();
    if (view) view->close();
}

void KzActivityController::syn_open_normalactivity_view() {
    load_then(HUB_SHEET, HUB_PICTURE, &KzActivityController::open_normalactivity_view);
}

void KzActivityController::open_normalactivity_view() {
    remove_wait_overlay();
    if (normalacitvity_view_) normalacitvity_view_->close();
    normalacitvity_view_ = KzNorMalActivityView::create();
    normalacitvity_view_->show();
}

void KzActivityController::close_normalactivtiy_view() {
    auto view = std::move(normalacitvity_view_);
    normalacitvity_view_.reset();
    if (view) view->close();
}

// The list holds the levels themselves, so this searches by value: with "10,20", level 20 is found
// and 15 is not.
bool KzActivityController::check_current_level_reward(int64_t level) const {
    return std::find(level_reward_arry_.begin(), level_reward_arry_.end(), level) != level_reward_arry_.end();
}

// Here the list holds flags by position. With "1,0,1", row 3 reads index 2 and is claimable, row 2
// is not, and row 4 lies past the end and answers false.
bool KzActivityController::check_current_pay_reward(int64_t row) const {
    return row >= 1 && row <= static_cast<int64_t>(pay_reward_arry_.size()) && pay_reward_arry_[row - 1] != 0;
}

void KzActivityController::send_level_reward(int64_t level) {
    auto p = Packet::create(PT_LEVEL_REWARD);
    // Travels as 32 bits, so only levels from 0 to 4294967295 arrive unchanged.
    p->writeUint(static_cast<uint32_t>(level));
    send_to_game_server(*p);
}

void KzActivityController::send_pay_reward(int64_t row) {
    auto p = Packet::create(PT_PAY_REWARD);
    p->writeUint(static_cast<uint32_t>(row));
    send_to_game_server(*p);
}

void KzActivityController::send_cdkey(const std::string& text) {
    auto p = Packet::create(PT_CDKEY_REQUEST);
    p->writeString(text);
    send_to_game_server(*p);
}

void KzActivityController::on_reward_tbl_info(korin::Packet& packet) {
    R in(packet);
    std::string levels = in.readString();
    std::string flags = in.readString();
    // Checked before any member is touched, so a short packet leaves the previous lists whole.
    if (in.isBad()) {
        log_activity("short reward info dropped");
        return;
    }
    level_reward_list_ = std::move(levels);
    pay_reward_list_ = std::move(flags);
    // Parsed from the members because levels and flags have been moved from. Both arrays are ready
    // before the window is refreshed.
    level_reward_arry_ = numbers_of(level_reward_list_);
    pay_reward_arry_ = numbers_of(pay_reward_list_);
    if (activity_view_) {
        activity_view_->update_level_reward();
        activity_view_->update_pay_reward();
    }
}

void KzActivityController::on_cdkey_valid(korin::Packet& packet) {
    R in(packet);
    const int result = in.readUbyte();
    // The value is not used, but reading it makes a packet without this byte count as short.
    in.readUbyte();
    if (in.isBad()) {
        log_activity("short gift-code reply dropped");
        return;
    }
    // Any result other than these two codes gets the general failure text.
    const char* text = result == NET_RET_SUCC ? "获取礼包成功" : result == NET_RET_FAIL_TYPE ? "激活码无效" : "激活失败";
    KzAlert::create(text);
    if (activity_view_) activity_view_->update_cdkeyinput();
}

// Lets go of the windows without calling close() and keeps the reward lists; destroy() clears
// those too.
void KzActivityController::release() {
    activity_view_.reset();
    normalacitvity_view_.reset();
}

void KzActivityController::destroy() {
    release();
    level_reward_list_.clear();
    pay_reward_list_.clear();
    level_reward_arry_.clear();
    pay_reward_arry_.clear();
}

namespace {
// The constant exists for its initializer, which files the controller and its two packet handlers
// during static initialization.
const bool filed = [] {
    KzSession::file_member<KzActivityController>(
        KzActivityController::MEMBER,
        KzPacketMethodTable<KzActivityController>()
            .on("on_reward_tbl_info", &KzActivityController::on_reward_tbl_info)
            .on("on_cdkey_valid", &KzActivityController::on_cdkey_valid));
    return true;
}();
const KzModuleRegistrar reg("legacy.Activity.KzActivityController", [] { return std::any{}; });
}  // namespace
