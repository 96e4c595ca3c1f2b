/*
 * Queues floating messages, shows them one at a time from a repeating timer, and handles the back
 * key. show_message only queues the text; show_next takes it from the queue, gives it a slot and
 * runs its label, and message_gone gives back the slot and the copy count at the end. The queue,
 * msg_cache_ and pos_array_ must therefore change in step. Timer, key, alert and channel callbacks
 * can outlive the layer, so they test its life token before touching it.
 */
#include "src/legacy/Layer/KzLayerNotify.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/korin/Event.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

constexpr double kRiseTime = 0.5;
constexpr double kStayTime = 1;
constexpr double kFadeTime = 0.3;

// The boot sets g_os from the host record.
int platform_code() {
    return g_os;
}

}  // namespace

std::shared_ptr<KzLayerNotify>& g_notify_node() {
    static std::shared_ptr<KzLayerNotify> node;
    return node;
}

// A second call keeps the existing layer, and with it the messages already queued.
void init_notify_layer() {
    if (g_notify_node()) return;
    g_notify_node() = std::make_shared<KzLayerNotify>();
    engine::Director::instance().setNotificationNode(g_notify_node()->core_);
}

void destroy_notify_layer() {
    // The global is emptied before the layer is torn down, so code reached from destroy already
    // finds no layer.
    auto node = std::move(g_notify_node());
    g_notify_node().reset();
    if (!node) return;
    node->destroy();
    auto& director = engine::Director::instance();
    if (director.getNotificationNode() == node->core_) director.setNotificationNode(nullptr);
}

KzLayerNotify::KzLayerNotify() {
    // A life token serves here because shared_from_this cannot be used inside a constructor.
    const auto alive = life_token();
    showmsg_timer_ = KzTimerMng::add_timer(SHOW_INTERVAL, [this, alive](double) {
        if (!alive.expired()) show_next();
    });
    set_keypad_enabled(true);
    register_script_keypad_handler([this, alive](engine::KeyCode) {
        if (!alive.expired()) on_key();
    });
}

KzLayerNotify::~KzLayerNotify() {
    if (showmsg_timer_) KzTimerMng::del_timer(showmsg_timer_);
    remove_exit_listeners();
}

// Clearing the timer here leaves the destructor nothing to delete a second time.
void KzLayerNotify::destroy() {
    if (auto timer = std::move(showmsg_timer_)) KzTimerMng::del_timer(timer);
    showmsg_timer_.reset();
    KzLayer::destroy();
}

void KzLayerNotify::show_message(const std::string& text) {
    // A new text starts at count 0. The count covers queued and visible copies alike and falls
    // only in message_gone, so a text sent three times in a row is shown twice.
    int& copies = msg_cache_[text];
    if (copies >= 2) return;
    ++copies;
    all_msg_.push_back(text);
}

void KzLayerNotify::show_message(double number) {
    show_message(kz_number_text(number));
}

void KzLayerNotify::show_next() {
    if (all_msg_.empty()) return;
    // Copied, not referenced: pop_front destroys the queue's string, and the closing action still
    // needs the text.
    const std::string text = all_msg_.front();
    all_msg_.pop_front();
    // Slot 1 is also the choice when no slot is free. With a message every 0.5 s, each lasting 1.8
    // s, about four slots are in use at once.
    int slot = 1;
    for (int i = 1; i <= SLOT_COUNT; ++i) {
        if (!pos_array_[i]) {
            slot = i;
            break;
        }
    }
    pos_array_[slot] = true;

    const double res = g_res;
    const LegacyPoint center = g_pos_center;
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", 25, std::nullopt, 1);
    label->set_anchor_point(0.5, 0.5);
    label->set_position(center.x, center.y);
    label->set_color(makeColor3(ATTR_LABEL_COLOR2_R, ATTR_LABEL_COLOR2_G, ATTR_LABEL_COLOR2_B));
    if (label->core_) label->core_->setName("float_message");
    add_child(label);

    const auto alive = life_token();
    std::weak_ptr<KzLabelTTF> weak = label;
    auto gone = engine::CallFunction::create([this, alive, weak, text, slot] {
        if (auto l = weak.lock()) l->remove_from_parent();
        if (!alive.expired()) message_gone(text, slot);
    });
    // Higher slots rise less, which keeps the lines apart: with res 1, slot 1 rises 120, slot 2
    // rises 90 and slot 3 rises 60. The closing call must come last, since it frees the slot.
    label->run_action(engine::Sequence::create(
        {engine::MoveBy::create(kRiseTime, 0, 150 * res - 30 * slot), engine::Delay::create(kStayTime),
         engine::Spawn::create(
             {engine::FadeOut::create(kFadeTime), engine::MoveBy::create(kFadeTime, 0, 100 * res)}),
         gone}));
}

void KzLayerNotify::message_gone(const std::string& text, int slot) {
    auto it = msg_cache_.find(text);
    // Erasing at zero keeps the map down to texts still queued or visible.
    if (it != msg_cache_.end() && --it->second <= 0) msg_cache_.erase(it);
    pos_array_[slot] = false;
}

void KzLayerNotify::remove_exit_listeners() {
    if (!exit_listening_) return;
    exit_listening_ = false;
    auto& sdk = korin::sdk::ChannelSdk::instance();
    if (exit_success_) sdk.removeEventListener(korin::sdk::ChannelSdk::EXIT_SUCCESS_EVENT, exit_success_);
    if (exit_failed_) sdk.removeEventListener(korin::sdk::ChannelSdk::EXIT_FAILED, exit_failed_);
}

void KzLayerNotify::on_key() {
    if (platform_code() != PLATFORM_ANDROID || menu_lock_) return;
    auto& sdk = korin::sdk::ChannelSdk::instance();
    if (sdk.channelHasExitDialog()) {
        // Both listeners go as soon as either answer comes.
        const auto alive = life_token();
        // Listeners of an earlier key press go first: the members are overwritten below, and
        // removal needs the old values.
        remove_exit_listeners();
        exit_success_ = korin::Listener([this, alive](const korin::Event&) {
            if (!alive.expired()) remove_exit_listeners();
            engine::Director::instance().end();
        });
        exit_failed_ = korin::Listener([this, alive](const korin::Event&) {
            if (!alive.expired()) remove_exit_listeners();
        });
        sdk.addEventListener(korin::sdk::ChannelSdk::EXIT_SUCCESS_EVENT, exit_success_);
        sdk.addEventListener(korin::sdk::ChannelSdk::EXIT_FAILED, exit_failed_);
        // Set before exit(), so that an answer arriving during that call still removes both
        // listeners.
        exit_listening_ = true;
        sdk.exit();
        return;
    }
    // Holds off a second alert while this one is open; both answers release it.
    lock_menu();
    const auto alive = life_token();
    KzAlert::create(
        "是否退出游戏", ALERT_OKCANCEL,
        [this, alive] {
            if (!alive.expired()) unlock_menu();
            engine::Director::instance().end();
        },
        [this, alive] {
            if (!alive.expired()) unlock_menu();
        },
        std::string("退出"), std::string("取消"));
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerNotify", [] { return std::any{}; });
