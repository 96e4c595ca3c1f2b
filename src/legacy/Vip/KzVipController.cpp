/*
 * Serves the VIP screens: it reads level and paid gold from the owner model, builds level sprites,
 * opens the views, sends purchase and gift requests, and keeps the gift list the server reports.
 * Requests change no state here; the gift list changes when a reply reaches one of the packet
 * handlers, which go through set_gift_text so that the text and its parsed levels stay in step.
 * The progress methods work from the cached vip_level_, which get_vip_level refreshes.
 */
#include "src/legacy/Vip/KzVipController.hpp"

#include <cctype>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzActivityView.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Vip/KzBuyCopyView.hpp"
#include "src/legacy/Vip/KzBuyPowerView.hpp"
#include "src/legacy/Vip/KzVipView.hpp"

namespace {
const utility::Trace log_vip("[KzVipController]");
using R = korin::PacketReader;

std::shared_ptr<KzSprite> digit_sprite(bool big, int digit) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(big ? "vip_big_" + std::to_string(digit) : "vip_level_" + std::to_string(digit));
    return sprite;
}

// Builds a number from digit frames. For 12 the tens sprite shows 1 and carries the 2 as a child
// at its right edge, centred in height, so moving the returned sprite moves both. A negative level
// shows 0, and above 99 only the last two digits appear.
std::shared_ptr<KzSprite> level_digits(bool big, int level) {
    if (level < 0) level = 0;
    if (level < 10) return digit_sprite(big, level);
    auto tens = digit_sprite(big, level / 10 % 10);
    auto units = digit_sprite(big, level % 10);
    const LegacySize size = tens->get_content_size().value_or(LegacySize{});
    units->set_anchor_point(0, 0.5);
    units->set_position(size.width, size.height / 2);
    tens->add_child(units);
    return tens;
}
}  // namespace

std::shared_ptr<KzVipController> kz_vip_controller() {
    return KzSession::get<KzVipController>(KzVipController::MEMBER);
}

int KzVipController::get_vip_level() {
    auto owner = kz_owner_model();
    vip_level_ = owner ? owner->get_vip().value_or(0) : 0;
    return vip_level_;
}

// Uses the level left by the last get_vip_level call, so call that first when the level may have
// changed. At MAX_VIP_LV it returns 0 at once and leaves pay_gold_ as it was.
int64_t KzVipController::get_next_need() {
    if (vip_level_ >= MAX_VIP_LV) return 0;
    auto owner = kz_owner_model();
    pay_gold_ = owner ? owner->get_pay_gold().value_or(0) : 0;
    return vip_gold_needed(propVip(), vip_level_, pay_gold_);
}

// Also relies on the cached level, but reads the paid gold afresh and leaves pay_gold_ alone. The
// top level counts as 100 percent.
double KzVipController::get_vip_process() {
    if (vip_level_ >= MAX_VIP_LV) return 100;
    auto owner = kz_owner_model();
    const int64_t paid = owner ? owner->get_pay_gold().value_or(0) : 0;
    return vip_progress_percent(propVip(), vip_level_, paid);
}

std::shared_ptr<KzSprite> KzVipController::config_vip_level(int level) {
    return level_digits(false, level);
}

std::shared_ptr<KzSprite> KzVipController::config_big_vip_level(int level) {
    return level_digits(true, level);
}

void KzVipController::open_vip_view() {
    vip_view_ = std::make_shared<KzVipView>(*this);
    vip_view_->show();
}

void KzVipController::open_buypower_view() {
    KzBuyPowerView::create()->show();
}

void KzVipController::buy_power() {
    send_to_game_server(*Packet::create(PT_BUY_POWER));
}

// The leading :: picks the free function; without it the name would find this member, which would
// call itself without end.
void KzVipController::buy_copy(int stage_id) {
    ::buy_copy(stage_id);
}

void KzVipController::receive_vip_gift(int gift) {
    auto p = Packet::create(PT_VIP_GET_GIFT);
    p->writeInt(gift);
    send_to_game_server(*p);
}

// Collects each run of digits, with anything else as a separator: "1,3;12" gives 1, 3, 12, and
// "-5" gives 5. Order and duplicates are kept, and text without digits gives an empty list.
std::vector<int> KzVipController::parse_gift_text(const std::string& text) {
    std::vector<int> out;
    std::optional<int64_t> run;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // A run too long for a level is kept at its largest value rather than overflowing.
            const int64_t next = run.value_or(0) * 10 + (c - '0');
            // For 3000000000 the tenth digit takes next past INT32_MAX, so run becomes 2147483647
            // and stays there for further digits. The cap also keeps the int64_t product from
            // overflowing.
            run = next > INT32_MAX ? INT32_MAX : next;
        } else if (run) {
            out.push_back(static_cast<int>(*run));
            run.reset();
        }
    }
    // A run that reaches the end of the text has no separator to close it.
    if (run) out.push_back(static_cast<int>(*run));
    return out;
}

void KzVipController::set_gift_text(const std::string& text) {
    vip_gift_list_ = text;
    vip_gift_arry_ = parse_gift_text(text);
}

void KzVipController::on_vip_gift_info(korin::Packet& packet) {
    R in(packet);
    const std::string text = in.readString();
    if (in.isBad()) return;
    set_gift_text(text);
}

void KzVipController::on_get_vip_gift(korin::Packet& packet) {
    R in(packet);
    const int gift = in.readInt();
    const std::string text = in.readString();
    // Checked after both reads and before any change, so a short packet leaves the old list and
    // the views untouched.
    if (in.isBad()) return;
    log_vip("on_get_vip_gift " + std::to_string(gift) + " \"" + text + "\"");
    // The list is replaced before the views are told, so whatever they read from this controller
    // is already the new state.
    set_gift_text(text);
    if (vip_view_) vip_view_->clear_vip_gift(gift);
    // The first-recharge tab shows its gift as claimed, whatever level was claimed.
    if (auto activity = kz_activity_controller(); activity && activity->activity_view_)
        activity->activity_view_->update_firstpayview();
}

void KzVipController::on_stage_incr_times(korin::Packet& packet) {
    R in(packet);
    in.readUint();
    in.readUint();
    in.readUint();
    show_floating_message("购买成功");
}

// Drops only this controller's reference; a view that something else still owns lives on.
void KzVipController::destroy() {
    vip_view_.reset();
}

void KzVipController::release() {
    vip_view_.reset();
}

namespace {
// The constant exists for its initializer, which files the class, its packet handlers and the menu
// entry at start-up. The entry looks the controller up when it is used, so it does nothing while
// the session has none.
const bool filed = [] {
    using C = KzVipController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_vip_gift_info", &C::on_vip_gift_info)
                                             .on("on_get_vip_gift", &C::on_get_vip_gift)
                                             .on("on_stage_incr_times", &C::on_stage_incr_times));
    KzUIConfig::file_entry("open_vip_view", [] {
        if (auto vip = kz_vip_controller()) vip->open_vip_view();
    });
    return true;
}();
const KzModuleRegistrar reg("legacy.Vip.KzVipController", [] { return std::any{}; });
}  // namespace
