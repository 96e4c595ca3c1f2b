/*
 * Draws the banquet window and turns its buttons into requests to the server. create() builds the
 * nodes once and fills them from the model; afterwards each refresh method redraws one part from
 * the model it is given, so a change of state needs several of them. The harvest and the state of
 * the paid buttons are worked out by separate functions from the model, the player's values and
 * the data tables. A repeating timer drives the countdown and is removed when time runs out or the
 * window closes.
 */
#include "src/legacy/DayReward/KzDRBanquetView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include <cmath>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzResourceUtil.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_action_overview.hpp"
#include "src/legacy/Data/prop_banquet.hpp"
#include "src/legacy/Data/prop_gold_peach.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDRBanquetModel.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

namespace BD = KzDRBanquetDefine;

// An id constant that does not resolve is looked up as -1. The result can be null, and the callers
// then fall back to a fee of 10 or a factor of 1.0.
const KzPropBanquetRow* banquet_row() {
    return propBanquet().get(KzIdConst::resolve("BANQUET_ID_1").value_or(-1));
}

// The start and refresh fees (stored as negative gold).
int64_t open_fee() {
    const auto* row = banquet_row();
    // The sign is turned to get a price: a stored OpenGold of -20 gives a fee of 20.
    return row ? -row->OpenGold : 10;
}
int64_t refresh_fee() {
    const auto* row = banquet_row();
    return row ? -row->RefreshGold : 10;
}

// Gold and bound gold of the own character.
int64_t own_gold() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto own = players ? players->get_player_owner_model() : nullptr;
    // Without a player manager or an own model this is 0, which keeps the paid buttons disabled
    // while their fees are above 0.
    return own ? own->get_gold().value_or(0) + own->get_bind_gold().value_or(0) : 0;
}

}  // namespace

// The model must not be null, as build() dereferences it. Building waits until a shared_ptr owns
// the view, which is not yet so inside the constructor.
std::shared_ptr<KzDRBanquetView> KzDRBanquetView::create(std::shared_ptr<KzDRBanquetModel> model) {
    auto view = std::shared_ptr<KzDRBanquetView>(new KzDRBanquetView(std::move(model)));
    view->build();
    return view;
}

KzDRBanquetView::KzDRBanquetView(std::shared_ptr<KzDRBanquetModel> model) : model_(std::move(model)) {
    name_ = "KzDRBanquetView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // Answers true for every touch, wherever it lands, not just within the window's rectangle.
    register_touch_func([](double, double) { return true; });
}

// The silver the player can expect, from the gold peach row of the own level, or 0 without such a
// row. Before a start the own banquet level counts; a guest gets the join amount for the running
// banquet's level; a host gets that banquet's silver times a factor for the number of guests.
int64_t KzDRBanquetView::harvest(const KzDRBanquetModel& m, int64_t own_level) {
    const auto* peach = propGoldPeach().get(own_level);
    if (!peach) return 0;
    switch (m.my_banquet_state_) {
        case BD::BANQUET_STATE_READY:
            return peach->silver(m.my_banquet_level_);
        case BD::BANQUET_STATE_ASSIST:
            return peach->join(m.banquet_level_);
        default: {
            const auto* row = banquet_row();
            // The count can come from a packet or a setter, so it is held within 0 to 4 before it
            // selects a factor.
            const int64_t guests = std::clamp<int64_t>(m.participator_count_, 0, BD::MAX_GUESTS);
            // The small addend makes up for products that land just under a whole number: 100 *
            // 1.15 is 114.99999999999999 as a double and would floor to 114 instead of 115.
            return static_cast<int64_t>(std::floor(static_cast<double>(peach->silver(m.banquet_level_)) *
                                                       (row ? row->extra_factor(guests) : 1.0) +
                                                   1e-6));
        }
    }
}

// Integer division drops the rest: 123456 gives "12W", and amounts from 0 to 9999 give "0W".
std::string KzDRBanquetView::harvest_text(int64_t silver) {
    return std::to_string(silver / 10000) + "W";
}

// Returns {shown, enabled}. Having no banquets left is tested first and outranks the state, so the
// button is then shown but disabled.
std::pair<bool, bool> KzDRBanquetView::open_button_state(const KzDRBanquetModel& m, int64_t vip, int64_t level,
                                                         int64_t gold) {
    if (m.my_banquet_left_times_ <= 0) return {true, false};
    switch (m.my_banquet_state_) {
        case BD::BANQUET_STATE_READY: {
            // The level gate binds only below VIP 1; a VIP of 1 or the required level is enough.
            // Gold equal to the fee suffices.
            const bool gated = vip < 1 && level < kz_open_value("SYS_PEENTO_FEAST");
            return {true, !gated && gold >= open_fee()};
        }
        case BD::BANQUET_STATE_ASSIST:
            return {true, false};
        default:
            return {false, false};
    }
}

bool KzDRBanquetView::refresh_button_enabled(const KzDRBanquetModel& m, int64_t gold) {
    // A refresh raises the level, so at level 5 there is nothing left to buy.
    if (m.my_banquet_level_ >= BD::BANQUET_MAX_LEVEL || m.my_banquet_left_times_ <= 0) return false;
    return m.my_banquet_state_ == BD::BANQUET_STATE_READY && gold >= refresh_fee();
}

// Lays out the window once, then calls the refresh methods, because many nodes start with empty
// text or the level 1 pictures.
void KzDRBanquetView::build() {
    remove_wait_overlay();
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    // Converts design units, counted from the window's lower left corner, to screen positions:
    // with g_res 2, at(60, 105) lies 120 to the right of that corner and 210 above it.
    const auto at = [&](double x, double y) { return LegacyPoint{left + x * res, bottom + y * res}; };
    auto frame = KzUtil::create_bg1(width_, height_);
    frame->set_position(c.x, c.y);
    add_child(frame);
    auto background = add_sprite(BD::BACKGROUND, at(WIDTH / 2, HEIGHT / 2 + 40), std::make_pair(0.5, 0.5));
    state_sprite_ = add_sprite(BD::WORD_SHANGWEIKAIYAN, at(WIDTH / 2, HEIGHT - 40), std::make_pair(0.5, 0.5));
    host_label_ = add_label_ttf("", BD::NORMAL_FONT_SIZE * res, at(WIDTH / 2, HEIGHT - 80), KzColor::TITLE,
                                std::make_pair(0.5, 0.5));
    // Two frames stand on the left at x 90 and 200. The others mirror them from the right edge, at
    // WIDTH - 90 and WIDTH - 200, so the third guest sits on the far right.
    for (size_t i = 0; i < guest_frames_.size(); ++i) {
        const double x = i < 2 ? 90 + 110 * static_cast<double>(i) : WIDTH - 90 - 110 * static_cast<double>(i - 2);
        guest_frames_[i] = add_sprite("frameui_friend_bg", at(x, 300), std::make_pair(0.5, 0.5));
    }
    level_word_sprite_ = add_sprite(BD::BANQUET_WORD_LEVEL[0], at(WIDTH / 2 - 60, 330), std::make_pair(0.5, 0.5));
    level_sprite_ = add_sprite(BD::BANQUET_LEVEL[0], at(WIDTH / 2 + 60, 330), std::make_pair(0.5, 0.5));
    count_down_label_ = add_label_ttf("00:00", BD::BIG_FONT_SIZE * res, at(WIDTH / 2, 270), KzColor::VALUE,
                                      std::make_pair(0.5, 0.5));
    // The engine node may be absent, so it is tested before it gets a name.
    if (count_down_label_->core_) count_down_label_->core_->setName("banquet_count_down");
    add_sprite(BD::COIN_BG, at(WIDTH / 2, 225), std::make_pair(0.5, 0.5));
    add_label_ttf("可收获：", BD::NORMAL_FONT_SIZE * res, at(WIDTH / 2 - 80, 225), KzColor::NORMAL,
                  std::make_pair(0.0, 0.5));
    silver_label_ = add_label_ttf("", BD::NORMAL_FONT_SIZE * res, at(WIDTH / 2 + 10, 225), KzColor::VALUE,
                                  std::make_pair(0.0, 0.5));
    if (silver_label_->core_) silver_label_->core_->setName("banquet_harvest");
    add_sprite("frameui_silver", at(WIDTH / 2 + 80, 225), std::make_pair(0.5, 0.5));
    if (core_)
        KzResourceUtil::config_frame_by_three_part_1(*core_, KzResourceName::GOLD_LINE, 420 * res, 8 * res,
                                                     {static_cast<float>(c.x), static_cast<float>(at(0, 200).y)});

    // The token does not keep the view alive. Callbacks that use the view test it first and do
    // nothing once the view is gone.
    const auto alive = life_token();
    const auto button = [&](const char* frame_name, const std::string& text, double x, std::function<void()> fn,
                            const char* name) {
        auto b = std::make_shared<KzButton>(
            "plist", frame_name,
            [alive, fn] {
                if (!alive.expired()) fn();
            },
            TOUCH_LAYER_VIEW - 1, text, BD::NORMAL_FONT_SIZE * res);
        b->set_position(at(x, 155).x, at(x, 155).y);
        if (b->core_) b->core_->setName(name);
        add_child(b, 2);
        return b;
    };
    // The fee is read when the button is pressed, so the question shows the table's value at that
    // moment.
    open_button_ = button(
        "frameui_normalbutton", "开始", WIDTH / 2 - 150,
        [this] { confirm_and_send("开启蟠桃盛宴需要扣除" + std::to_string(open_fee()) + "元宝", PT_BANQUET_OPEN); },
        "banquet_open");
    // Sends its request at once, without the question the two paid buttons ask. The caption given
    // here is replaced by refresh_close_banquet_botton when a banquet is open.
    close_banquet_button_ = button(
        "frameui_normalbutton", "提前开宴", WIDTH / 2,
        [] {
            auto p = Packet::create(PT_BANQUET_CLOSE);
            if (auto& socket = g_socket()) socket->send_msg(*p);
        },
        "banquet_close");
    refresh_button_ = button(
        "frameui_redbutton", "刷新", WIDTH / 2 + 150,
        [this] { confirm_and_send("刷新需要扣除" + std::to_string(refresh_fee()) + "元宝", PT_BANQUET_REFRESH); },
        "banquet_refresh");

    // The three rules stand 26 units apart, at y 105, 79 and 53.
    double y = 105;
    for (const std::string& rule : {kz_format("1、宴会初始1级，直接开始需支付%d元宝", static_cast<int>(open_fee())),
                                    std::string("2、开始前先刷新可提高宴会等级"),
                                    std::string("3、宴会最高5级，级别越高，收益越多")}) {
        add_label_ttf(rule, BD::SMALL_FONT_SIZE * res, at(60, y), KzColor::NORMAL, std::make_pair(0.0, 0.5));
        y -= 26;
    }

    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_comeback",
        [alive] {
            if (alive.expired()) return;
            // Closing goes through the controller rather than straight to close(); without a
            // controller the press has no effect.
            if (auto c = kz_dayreward_controller()) c->close_banquet_view();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 30 * res, c.y + height_ / 2 - 30 * res);
    if (close_button_->core_) close_button_->core_->setName("banquet_back");
    add_child(close_button_, 9999);
    (void)background;

    // The refresh methods use the labels, sprites and buttons directly, so they have to come after
    // all of these are made.
    const KzDRBanquetModel& m = *model_;
    refresh_curren_silver_label(m);
    refresh_count_down_timer(m);
    refresh_open_banquet_botton(m);
    refresh_refresh_banquet_botton(m);
    refresh_close_banquet_botton(m);
    refresh_participator_background(m);
    refresh_participator_list(m);
    refresh_banquet_level(m);
    refresh_banquet_state(m);
    refresh_host_label(m);
}

// The callback holds only the request number, not the view, so it still works if the window has
// closed before the player answers. Without a socket nothing is sent.
void KzDRBanquetView::confirm_and_send(const std::string& text, uint16_t request) {
    KzAlert::create(text, ALERT_OKCANCEL, [request] {
        auto p = Packet::create(request);
        if (auto& socket = g_socket()) socket->send_msg(*p);
    });
}

void KzDRBanquetView::refresh_curren_silver_label(const KzDRBanquetModel& m) {
    silver_label_->set_string(harvest_text(harvest(m, kz_own_level())));
}

void KzDRBanquetView::refresh_count_down_timer(const KzDRBanquetModel& m) {
    // Removing the former timer first means that repeated refreshes never leave two running for
    // this view.
    safe_delete_timer();
    // A time left over in the model is not shown in the ready state, as only a host or a guest has
    // a countdown.
    const bool running = m.my_banquet_state_ == BD::BANQUET_STATE_OPEN || m.my_banquet_state_ == BD::BANQUET_STATE_ASSIST;
    if (m.count_down_time_ <= 0 || !running) {
        count_down_label_->set_visible(false);
        return;
    }
    const auto alive = life_token();
    // The timer works with this copy of the end, so a new countdown in the model takes effect only
    // when this method runs again.
    const int64_t end = m.count_down_end_time_;
    auto tick = [this, alive, end] {
        if (alive.expired()) return;
        // Measured against the clock each time, so late or skipped ticks do not add up to an
        // error.
        const int64_t left = end - kz_dayreward_now();
        if (left > 0) {
            // With 125 seconds left this shows 02:05.
            count_down_label_->set_string(
                kz_format("%02d:%02d", static_cast<int>(left % 3600 / 60), static_cast<int>(left % 60)));
            count_down_label_->set_visible(true);
            return;
        }
        count_down_label_->set_visible(false);
        safe_delete_timer();
    };
    timer_ = KzTimerMng::add_timer(1, [tick](double) { tick(); });
    // The first tick runs directly, so the label does not wait for the timer. It comes after
    // timer_ is set, so that a countdown already over can remove the timer again.
    tick();
}

void KzDRBanquetView::refresh_open_banquet_botton(const KzDRBanquetModel& m) {
    // VIP, level and gold are read now; a later change reaches the button only through another
    // refresh.
    const auto [shown, enabled] = open_button_state(m, kz_own_vip(), kz_own_level(), own_gold());
    open_button_->set_visible(shown);
    open_button_->set_enable(enabled);
}

void KzDRBanquetView::refresh_refresh_banquet_botton(const KzDRBanquetModel& m) {
    // This button stays visible in every state; only whether it can be pressed changes.
    refresh_button_->set_visible(true);
    refresh_button_->set_enable(refresh_button_enabled(m, own_gold()));
}

void KzDRBanquetView::refresh_close_banquet_botton(const KzDRBanquetModel& m) {
    const bool open = m.my_banquet_state_ == BD::BANQUET_STATE_OPEN;
    if (open) close_banquet_button_->set_string(std::string("结束"));
    close_banquet_button_->set_visible(open);
    close_banquet_button_->set_enable(open);
}

void KzDRBanquetView::refresh_participator_background(const KzDRBanquetModel& m) {
    // Visibility follows the state and not the guest count, so free places show an empty frame.
    for (auto& f : guest_frames_) f->set_visible(m.my_banquet_state_ != BD::BANQUET_STATE_READY);
}

// Adds nodes only for guests beyond those already drawn: with two nodes and three guests, just
// index 2 is created. Existing nodes are not redrawn, and only the ready state clears them, so the
// order of guests already drawn has to stay the same.
void KzDRBanquetView::refresh_participator_list(const KzDRBanquetModel& m) {
    if (m.my_banquet_state_ == BD::BANQUET_STATE_READY) {
        for (auto& n : guest_nodes_) n->remove_from_parent();
        guest_nodes_.clear();
        return;
    }
    // Guests beyond the number of frames get no node, which also keeps the frame index in range.
    const size_t wanted = std::min<size_t>(m.participator_list_.size(), guest_frames_.size());
    for (size_t i = guest_nodes_.size(); i < wanted; ++i) {
        const KzDRBanquetGuest& g = m.participator_list_[i];
        auto node = std::make_shared<KzNode>();
        node->set_core(engine::Node::create());
        const auto* look = prop_action_overview().get(g.job_);
        // A job with no entry or no portrait borrows the look of job 1. If that entry is missing
        // too, only the name is drawn.
        if (!look || look->portrait.empty()) look = prop_action_overview().get(1);
        if (look) node->add_sprite(look->portrait, {0, 10 * g_res}, std::make_pair(0.5, 0.5));
        node->add_label_ttf(g.name_, BD::SMALL_FONT_SIZE * g_res, {0, -40 * g_res}, KzColor::NORMAL,
                            std::make_pair(0.5, 0.5));
        // The node becomes a child of the window, not of the frame. Hiding the frame would leave
        // it visible, which is why the ready state removes it separately.
        if (auto p = guest_frames_[i]->get_position()) node->set_position(p->first, p->second);
        add_child(node, 3);
        guest_nodes_.push_back(node);
    }
}

void KzDRBanquetView::refresh_banquet_level(const KzDRBanquetModel& m) {
    // Before a start the refreshed own level counts; during a banquet it is the level of that
    // banquet, which may be another player's.
    const int64_t level = m.my_banquet_state_ == BD::BANQUET_STATE_READY ? m.my_banquet_level_ : m.banquet_level_;
    // Levels count from 1 and the picture arrays from 0, so level 3 uses index 2. The clamp sends
    // 0 to the first picture and 9 to the last.
    const size_t i = static_cast<size_t>(std::clamp<int64_t>(level, 1, BD::BANQUET_MAX_LEVEL) - 1);
    level_word_sprite_->set_sprite_from_frame_name(BD::BANQUET_WORD_LEVEL[i]);
    level_sprite_->set_sprite_from_frame_name(BD::BANQUET_LEVEL[i]);
}

void KzDRBanquetView::refresh_banquet_state(const KzDRBanquetModel& m) {
    state_sprite_->set_sprite_from_frame_name(m.my_banquet_state_ == BD::BANQUET_STATE_READY ? BD::WORD_SHANGWEIKAIYAN
                                                                                              : BD::WORD_KAIYAN);
}

void KzDRBanquetView::refresh_host_label(const KzDRBanquetModel& m) {
    host_label_->set_string("宴会主人：" + m.banquet_host_name_);
    // There is no host to name in the ready state, so the label is hidden whatever text it holds.
    host_label_->set_visible(m.my_banquet_state_ != BD::BANQUET_STATE_READY);
}

// Does nothing when no timer is set, so it can be called repeatedly, as the refresh, the final
// tick and close() do.
void KzDRBanquetView::safe_delete_timer() {
    if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
    timer_.reset();
}

void KzDRBanquetView::close() {
    // Holds a reference until the method ends, in case the base class gives up the last other one.
    // The timer goes first, so no tick is left to run after closing.
    auto keep = self();
    safe_delete_timer();
    KzLayerView::close();
}

// Makes the module's name known to the registry with an empty value, since the window has no data
// of its own to load.
static KzModuleRegistrar registrar("legacy.DayReward.KzDRBanquetView", [] { return std::any{}; });
