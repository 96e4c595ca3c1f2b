/*
 * Builds the chat window and turns chat records into bubbles on two panes that lie on the same
 * spot, one of them visible at a time. The constructor lays everything out and ends by selecting
 * the world tab; the controller then calls show() and feeds lines through the two add methods,
 * which share add_message but keep separate slots, positions and lengths. Input goes the other
 * way, from the send button through on_send to the controller. Closing by the button or a GM
 * command also runs through the controller, which holds the window and may still be replaying
 * lines into it.
 */
#include "src/legacy/GameChat/KzChatView.hpp"

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

// The panes are added at 10, so the controls at this level stay above bubbles that scroll. The
// input background sits one below it and the selected tab one above.
constexpr int kTopZ = 50;
constexpr double kFrameMargin = 20;
constexpr double kBottomBar = 80;
constexpr double kTopBar = 70;

// A node without a core is left unnamed.
void name_node(KzNode& node, const char* name) {
    if (node.core()) node.core()->setName(name);
}

}  // namespace

// Everything is placed from the window's left, bottom and top edges, worked out from the screen
// centre. On a screen of 960 by 640 the window is 940 by 620, and the panes get 940 - 40 = 900 by
// 620 - 70 - 80 = 470.
KzChatView::KzChatView() : chat_channel_(CHAt_CHANNEL_WORLD) {
    name_ = "KzChatView";
    width_ = g_winSize.width - kFrameMargin;
    height_ = g_winSize.height - kFrameMargin;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2, top = c.y + height_ / 2;
    // The callbacks below capture `this` without owning the window. They test this token first,
    // since a call that comes after the window is gone must not touch its members.
    const auto alive = life_token();

    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);

    const double pane_w = width_ - 40, pane_h = height_ - kTopBar - kBottomBar;
    auto pane_bg = KzUtil::create_bg2(pane_w + 10, pane_h + 10);
    pane_bg->set_anchor_point(0, 0);
    pane_bg->set_position(left + 15, bottom + kBottomBar - 5);
    add_child(pane_bg);
    auto make_pane = [&] {
        auto pane = std::make_shared<KzLayerMask>(pane_w, pane_h, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW - 1);
        pane->set_position(left + 20, bottom + kBottomBar);
        pane->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
        add_child(pane, 10);
        return pane;
    };
    world_chat_layer_ = make_pane();
    system_chat_layer_ = make_pane();

    // Both tabs come from here and differ in place, text, node name and channel. The centre of tab
    // 1 lies (90 + 150) * g_res from the left edge.
    auto tab = [&](const char* text, int index, const char* node, int channel) {
        auto b = std::make_shared<KzSelectButton>(
            "plist", "frameui_tab_02", std::string("frameui_tab_01"), std::nullopt,
            [this, alive, channel] {
                if (!alive.expired()) select_channel(channel);
            },
            TOUCH_LAYER_VIEW - 1, std::string(text), 20.0);
        b->set_position(left + (90 + index * 150) * g_res, top - kTopBar / 2);
        name_node(*b, node);
        add_child(b, kTopZ);
        return b;
    };
    world_btn_ = tab("世界", 0, "chat_tab_world", CHAt_CHANNEL_WORLD);
    system_btn_ = tab("系统", 1, "chat_tab_system", CHAt_CHANNEL_SYSTEM);

    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [] {
            // Asks the controller instead of calling close() directly, so that the replay is
            // stopped and the controller's pointer dropped as well. The callback uses nothing of
            // the window and needs no token.
            if (auto chat = kz_chat_controller()) chat->close_chat_view();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(left + width_ - 35 * g_res, top - 35 * g_res);
    name_node(*close_button_, "chat_close");
    add_child(close_button_, kTopZ);

    const double bar_y = bottom + kBottomBar / 2;
    channel_label_ = std::make_shared<KzLabelTTF>("", "Arial", 25);
    channel_label_->set_anchor_point(0, 0.5);
    channel_label_->set_position(left + 25, bar_y);
    add_child(channel_label_, kTopZ);

    const double input_w = width_ - 360;
    auto input_bg = KzUtil::create_bg3(input_w + 10, 50);
    input_bg->set_anchor_point(0, 0.5);
    input_bg->set_position(left + 160, bar_y);
    add_child(input_bg, kTopZ - 1);
    input_text_ = std::make_shared<KzCursorTextField>("在此点击输入信息", input_w, 44);
    input_text_->set_position(left + 165, bar_y - 22);
    name_node(*input_text_, "chat_input");
    add_child(input_text_, kTopZ);

    send_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_btn_red",
        [this, alive] {
            if (!alive.expired()) on_send();
        },
        TOUCH_LAYER_VIEW - 1, std::string("发送"), 24.0);
    send_btn_->set_position(left + width_ - 100, bar_y);
    name_node(*send_btn_, "chat_send");
    add_child(send_btn_, kTopZ);

    // Every touch is the window's; a touch on the input gives it the keyboard, any other
    // takes the keyboard away.
    register_touch_func([this, alive](double x, double y) {
        // Still claims the touch, but without reaching for the input field of a window that is
        // gone.
        if (alive.expired()) return true;
        if (input_text_) input_text_->focus(input_text_->is_in_pos(x, y));
        return true;
    });
    // Must come last: it uses both panes, both tabs and the channel label without null checks.
    select_channel(CHAt_CHANNEL_WORLD);
}

void KzChatView::show() {
    // A scene that was set but has since gone gives null, and the window is not shown; the current
    // scene is the choice just when none was set.
    std::shared_ptr<KzNode> scene = has_scene_ ? scene_.lock() : kz_current_scene();
    if (!scene) return;
    scene->add_child(self(), SHOW_LAYER_VIEW);
    if (auto* map = dynamic_cast<KzLayerMap*>(map_layer_.lock().get())) map->set_players_visible(false);
}

void KzChatView::close() {
    // Leaving the parent or the callback may release the last other reference, and members are
    // still used after both.
    auto keep = self();
    if (input_text_) input_text_->focus(false);
    remove_from_parent();
    // Runs a copy, so a callback that clears or replaces close_callback_ does not destroy the
    // function being run.
    if (auto callback = close_callback_) callback();
    if (auto* map = dynamic_cast<KzLayerMap*>(map_layer_.lock().get())) map->set_players_visible(true);
}

// Any channel other than world selects the system tab. Touch is switched along with visibility
// because the panes cover the same area, and the hidden one must not take the scrolling of the one
// in front.
void KzChatView::select_channel(int channel) {
    chat_channel_ = channel;
    const bool world = channel == CHAt_CHANNEL_WORLD;
    world_chat_layer_->set_visible(world);
    world_chat_layer_->set_enable_touch(world);
    system_chat_layer_->set_visible(!world);
    system_chat_layer_->set_enable_touch(!world);
    world_btn_->set_select_status(world);
    system_btn_->set_select_status(!world);
    // The selected tab above the other.
    if (world_btn_->core()) world_btn_->core()->setLocalZOrder(world ? kTopZ + 1 : kTopZ);
    if (system_btn_->core()) system_btn_->core()->setLocalZOrder(world ? kTopZ : kTopZ + 1);
    channel_label_->set_string(world ? "【世界】:" : "【系统】:");
    channel_label_->set_color(KzColor::create(world ? KzColor::COMPLETED : KzColor::VIP));
}

void KzChatView::on_send() {
    const std::string text = input_text_->get_string();
    auto chat = kz_chat_controller();
    // Just the very first character counts: "/x" is a command, while " /x" with a leading space
    // goes out as chat.
    if (!text.empty() && text.front() == '/') {
        if (chat) {
            chat->send_gmcmd(text);
            // The command is sent before the window closes. The close may release this window, so
            // nothing after it may use a member; `text` is a local copy.
            chat->close_chat_view();
        }
        return;
    }
    if (text == "#hotversion") {
        if (auto layers = kz_layer_mng())
            layers->show_message("当前热更新版本为：" +
                                 engine::UserDefault::instance().getStringForKey("activity-version-code"));
        return;
    }
    if (!text.empty() && chat) chat->send_chat(CHAt_CHANNEL_WORLD, text);
    input_text_->set_string();
}

void KzChatView::add_world_message(const std::shared_ptr<KzChatMsgModel>& model) {
    add_message(model, *world_chat_layer_, world_msg_array_, world_msg_index_, world_chat_length_);
}

void KzChatView::add_system_message(const std::shared_ptr<KzChatMsgModel>& model) {
    add_message(model, *system_chat_layer_, system_msg_array_, system_msg_index_, system_chat_length_);
}

// Puts the new bubble below the earlier ones and scrolls the pane when they no longer fit. `index`
// and `length` are references to the fields of the pane's own channel, so they must belong to the
// same pane as `slots`.
void KzChatView::add_message(const std::shared_ptr<KzChatMsgModel>& model, KzLayerMask& pane,
                             std::array<std::shared_ptr<KzChatText>, MAX_LINES>& slots, int& index,
                             double& length) {
    if (!model) return;
    auto bubble = std::make_shared<KzChatText>(model, FONT_SIZE, MAX_WIDTH);
    const auto size = bubble->get_content_size().value_or(LegacySize{});
    const double h = size.height, w = size.width;
    // Advances before storing, as the controller's rings do: the first bubble takes slot 1, the
    // 50th slot 0, and the 51st meets the first one in slot 1 and has it removed from the pane.
    index = (index + 1) % MAX_LINES;
    if (auto& oldest = slots[index]) {
        pane.remove_mask_child(oldest);
        pane.set_off_set(pane.get_off_set() + h);
    }
    slots[index] = bubble;
    pane.add_mask_child(bubble);
    // The player's own lines stand at the right: in a pane 900 wide, a bubble of 300 starts at 900
    // - 60 - 300 = 540. The others start at 60.
    const double x = model->is_owner_ ? pane.width_ - SIDE_GAP - w : SIDE_GAP;
    // y grows upwards, so later bubbles get smaller values. In a pane 470 high, a first bubble of
    // 40 gets y = 430 and length becomes 45; a second of 60 gets 470 - 45 - 60 = 365, which leaves
    // the gap of 5 between them.
    bubble->set_position(x, pane.height_ - length - h);
    length += h + LINE_GAP;
    pane.set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, length);
    // Moves the content up by what is newly hidden and no more. In a pane of 470, a bubble of 40
    // that takes length from 450 to 495 gives an overflow of 30 and a move of 30. The next of 40
    // gives an overflow of 75, of which 30 is already done, so the minimum picks 40 + 5 = 45.
    const double overflow = length - pane.height_ + LINE_GAP;
    if (overflow > 0 && pane.layer_)
        pane.layer_->run_action(engine::MoveBy::create(0.1, 0, std::min(overflow, h + LINE_GAP)));
}

namespace {
// Sets the factory during static initialisation; the controller's replay makes the window through
// it and so needs no knowledge of this class. The cast picks the KzChatWindow side of the two base
// classes.
const bool filed = [] {
    KzChatWindow::factory() = [] { return std::static_pointer_cast<KzChatWindow>(std::make_shared<KzChatView>()); };
    return true;
}();
const KzModuleRegistrar reg("legacy.GameChat.KzChatView", [] { return std::any{}; });
}  // namespace
