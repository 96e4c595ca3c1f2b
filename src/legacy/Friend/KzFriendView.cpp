/*
 * Draws the friend list, the chosen friend's details and the private chat, and turns taps into
 * calls on the friend controller. A tapped row goes through select_friend to set_friend, which
 * either redraws the stored messages or asks for the history. update_friend_list and
 * update_message_list discard their pane and build it anew, while add_message appends one bubble
 * to the present pane. The controller is looked up at each use and may be absent. Callbacks that
 * reach into the view check its life token and do nothing once it has expired.
 */
#include "src/legacy/Friend/KzFriendView.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceUtil.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Friend/KzFriendButton.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

// Distance from the top of the list pane down to the first row's origin: in the 419-high pane that
// row sits at y 351.
constexpr double kFirstRowGap = 68;
constexpr double kRowGap = 5;
// Margin between a bubble and the pane's edge, on the right for own messages and on the left for
// the friend's.
constexpr double kSideGap = 60;
constexpr double kInputWidth = 340;
constexpr double kInputHeight = 50;
constexpr int kTopZ = 20;
constexpr const char* kNoFriend = "请选择一个好友！";

void name_node(KzNode& node, const char* name) {
    if (node.core()) node.core()->setName(name);
}

}  // namespace

KzFriendView::KzFriendView(bool standalone) : standalone_(standalone) {
    name_ = "KzFriendView";
    const LegacyPoint c = g_pos_center;
    // The stored callbacks capture a raw this, which cannot tell whether the view still exists;
    // the token can.
    const auto alive = life_token();
    list_origin_ = {c.x - 430, c.y - 250};
    chat_origin_ = {c.x - 130, c.y - 185};

    // The backing is 10 larger than the pane and shifted by 5, which leaves a border of 5 on each
    // side.
    auto list_bg = KzUtil::create_bg2(LIST_WIDTH + 10, LIST_HEIGHT + 10);
    list_bg->set_anchor_point(0, 0);
    list_bg->set_position(list_origin_.x - 5, list_origin_.y - 5);
    add_child(list_bg);

    // The details block.
    header_bg_ = add_sprite("frameui_friend_figure_bg", {c.x - 80, c.y + 130}, std::make_pair(0.5, 0.5), kTopZ);
    friend_name_label_ = add_label_ttf("", 20, {c.x - 10, c.y + 160}, KzColor::NORMAL, std::make_pair(0.0, 0.5));
    friend_level_label_ = add_label_ttf("", 20, {c.x - 10, c.y + 125}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    // Makes one text button of the details row. The helper borrows the constructor's locals by
    // reference, which is fine as it runs only here; the click handler copies what it needs
    // because the button keeps it after the constructor returns.
    auto action = [&](const char* text, double x, const char* node, void (KzFriendView::*what)()) {
        auto b = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [this, alive, what] {
                if (!alive.expired()) (this->*what)();
            },
            TOUCH_LAYER_VIEW - 1, std::string(text), 24.0, KzColor::TITLE);
        b->set_position(x, c.y + 95);
        name_node(*b, node);
        add_child(b, kTopZ);
        return b;
    };
    action("查看", c.x + 210, "friend_view_btn", &KzFriendView::on_view_details);
    action("删除", c.x + 340, "friend_delete_btn", &KzFriendView::on_delete);
    // The handler uses nothing of the view and fetches the controller when pressed, so it needs no
    // token.
    auto add_btn = std::make_shared<KzButton>(
        "plist", "frameui_friend_add_bg",
        [] {
            if (auto friends = kz_friend_controller()) friends->open_add_friend();
        },
        TOUCH_LAYER_VIEW - 1);
    add_btn->set_position(c.x + 380, c.y + 165);
    add_btn->add_sprite("frameui_friend_add", {0, 0}, std::make_pair(0.0, 0.0), 1);
    name_node(*add_btn, "friend_add_btn");
    add_child(add_btn, kTopZ);

    // The chat area and the input.
    auto chat_bg = KzUtil::create_bg2(CHAT_WIDTH + 10, CHAT_HEIGHT + 10);
    chat_bg->set_anchor_point(0, 0);
    chat_bg->set_position(chat_origin_.x - 5, chat_origin_.y - 5);
    add_child(chat_bg);
    auto input_bg = KzUtil::create_bg3(kInputWidth + 10, kInputHeight);
    input_bg->set_anchor_point(0, 0.5);
    input_bg->set_position(chat_origin_.x, c.y - 225);
    add_child(input_bg, kTopZ - 1);
    input_text_ = std::make_shared<KzCursorTextField>("输入你想说的话", kInputWidth, kInputHeight - 6);
    // The field is 44 high and is placed 22 below the middle line of its 50-high backing.
    input_text_->set_position(chat_origin_.x + 5, c.y - 225 - (kInputHeight - 6) / 2);
    name_node(*input_text_, "friend_input");
    add_child(input_text_, kTopZ);
    send_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_btn_red",
        [this, alive] {
            if (!alive.expired()) on_send();
        },
        TOUCH_LAYER_VIEW - 1, std::string("发送"), 24.0);
    send_btn_->set_position(chat_origin_.x + kInputWidth + 110, c.y - 225);
    name_node(*send_btn_, "friend_send");
    add_child(send_btn_, kTopZ);

    // Ahead of the controls: a touch on the input gives it the keyboard (and is claimed), any
    // other touch takes the keyboard away and goes on to the controls and the window.
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired() || phase != PHASE_BEGAN || !input_text_) return false;
            // A hidden view never counts as touched on its input, so it does not claim the touch;
            // an unset visibility counts as visible.
            const bool on_input = get_is_visible().value_or(true) && input_text_->is_in_pos(x, y);
            input_text_->focus(on_input);
            return on_input;
        },
        TOUCH_LAYER_VIEW - 2);
    set_enable_touch(true);
    // The list shows what the controller already holds. The chat starts empty, as no friend is
    // selected yet, but its pane must exist because add_message drops messages without one.
    update_friend_list();
    update_message_list();
}

// Does nothing for a tab view or while the window is already up. The view itself becomes a child
// of the window, added after the frame and before the close button.
void KzFriendView::show() {
    if (!standalone_ || window_) return;
    window_ = std::make_shared<KzLayerView>();
    window_->register_touch_func([](double, double) { return true; });
    auto frame = KzUtil::create_bg1(900, 550);
    frame->set_anchor_point(0.5, 0.5);
    frame->set_position(g_pos_center.x, g_pos_center.y);
    window_->add_child(frame);
    window_->add_child(self());
    const auto alive = life_token();
    auto close_btn = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_btn->set_position(g_pos_center.x + 430, g_pos_center.y + 255);
    name_node(*close_btn, "friend_close");
    window_->add_child(close_btn, 100);
    window_->set_close_callback([this, alive] {
        if (alive.expired()) return;
        // Calls a copy of the callback, so the running function stays intact even if it drops the
        // view and with it close_callback_.
        if (auto callback = close_callback_) callback();
    });
    window_->show();
}

void KzFriendView::close() {
    // The member is emptied before the window closes, so a nested close() finds no window to close
    // twice; the local pointer keeps the window alive until its close() returns.
    auto window = std::move(window_);
    window_.reset();
    if (input_text_) input_text_->focus(false);
    if (window) window->close();
}

// Sorts the controller's own list in place, so other readers of that list see the new order too,
// then builds one row per record. Without a controller the new pane stays empty.
void KzFriendView::update_friend_list() {
    if (friend_layer_) friend_layer_->remove_from_parent();
    rows_.clear();
    friend_layer_ = std::make_shared<KzLayerMask>(LIST_WIDTH, LIST_HEIGHT, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW - 1);
    friend_layer_->set_position(list_origin_.x, list_origin_.y);
    add_child(friend_layer_, kTopZ);
    auto friends = kz_friend_controller();
    if (!friends) return;
    friends->friend_mng_.sort_online();
    const auto alive = life_token();
    // Depth filled so far, measured from the pane's top. Each row adds its HEIGHT plus 5, and the
    // final sum is passed to set_move_type as the extent of the content.
    double used = kFirstRowGap;
    for (const auto& f : friends->friend_mng_.friend_list_) {
        auto row = std::make_shared<KzFriendButton>([this, alive](KzFriendButton& tapped) {
            if (!alive.expired()) select_friend(tapped);
        });
        row->set_itemVo(f);
        row->set_position(5, LIST_HEIGHT - used);
        friend_layer_->add_mask_child(row);
        rows_.push_back(row);
        used += KzFriendButton::HEIGHT + kRowGap;
    }
    friend_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, used);
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("framui_quest_selectbg");
    select_bg_->set_anchor_point(0, 0);
    select_bg_->set_scaleX(0.67);
    select_bg_->set_scaleY(0.75);
    // Stays hidden until select_friend moves it to the tapped row.
    select_bg_->set_visible(false);
    friend_layer_->add_layer_object(select_bg_, -1);
}

void KzFriendView::select_friend(KzFriendButton& row) {
    if (select_bg_) {
        const auto at = row.get_position().value_or(std::pair{0.0, 0.0});
        select_bg_->set_position(at.first, at.second);
        select_bg_->set_visible(true);
    }
    // The highlight has moved by now even for the friend already selected, which brings it back
    // after a list rebuild. The comparison is by record and not by id, so a record that a merge
    // put in place of the old one counts as a new selection and reloads the details.
    if (!row.itemVo_ || row.itemVo_ == select_friend_) return;
    select_friend_ = row.itemVo_;
    set_friend(select_friend_);
}

void KzFriendView::set_friend(const KzFriendModelPtr& model) {
    // Portrait and VIP badge are made anew for each friend; left in place, the old ones would stay
    // on screen under the new.
    if (header_sprite_) header_sprite_->remove_from_parent();
    if (friend_vip_sprite_) friend_vip_sprite_->remove_from_parent();
    header_sprite_.reset();
    friend_vip_sprite_.reset();
    if (!model) return;
    const LegacyPoint c = g_pos_center;
    header_sprite_ = add_sprite("icon_portrait_L" + std::to_string(model->job_), {c.x - 80, c.y + 130},
                                std::make_pair(0.5, 0.5), kTopZ + 1);
    friend_name_label_->set_string(model->name_);
    friend_level_label_->set_string(std::to_string(model->level_) + "级");
    if (auto vip = KzResourceUtil::create_vip_level_sprite(static_cast<int>(model->vip_), g_res)) {
        // The badge is wrapped in a KzNode so that it can be added as a child here and removed by
        // the next set_friend. No badge is added when the helper returns null.
        auto holder = std::make_shared<KzNode>();
        holder->core_ = vip;
        holder->set_position(c.x + 100, c.y + 160);
        add_child(holder, kTopZ);
        friend_vip_sprite_ = holder;
    }
    // Stored messages can be drawn at once. Otherwise only the request goes out, and this method
    // does not redraw the chat pane.
    if (model->has_loaded_msg_) {
        update_message_list();
    } else if (auto friends = kz_friend_controller()) {
        friends->send_chat_history(model->id_);
    }
}

void KzFriendView::update_message_list() {
    if (chat_layer_) chat_layer_->remove_from_parent();
    // The bubble ring, its position and the used length restart together with the pane, because
    // add_message computes from all of them.
    msg_array_ = {};
    msg_index_ = 0;
    chat_length_ = 0;
    chat_layer_ = std::make_shared<KzLayerMask>(CHAT_WIDTH, CHAT_HEIGHT, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW - 1);
    chat_layer_->set_position(chat_origin_.x, chat_origin_.y);
    chat_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    add_child(chat_layer_, kTopZ);
    auto friends = kz_friend_controller();
    // select_friend_ can outlive the friend's entry in the list, so membership is checked again by
    // id; for a deleted friend the pane stays empty.
    if (!select_friend_ || !friends || !friends->friend_mng_.has_friend(select_friend_->id_)) return;
    for (const auto& msg : select_friend_->msg_list_) add_message(msg);
}

void KzFriendView::add_message(const std::shared_ptr<KzChatMsgModel>& msg) {
    if (!msg || !chat_layer_) return;
    auto bubble = std::make_shared<KzChatText>(msg, 25, 260);
    const auto size = bubble->get_content_size().value_or(LegacySize{});
    const double h = size.height;
    // The ring advances before it stores: the first bubble takes slot 1, the twentieth slot 0, and
    // the twenty-first returns to slot 1, where it finds the oldest bubble and removes it.
    msg_index_ = (msg_index_ + 1) % MSG_MAX_NUM;
    if (auto& oldest = msg_array_[msg_index_]) {
        chat_layer_->remove_mask_child(oldest);
        chat_layer_->set_off_set(chat_layer_->get_off_set() + h);
    }
    msg_array_[msg_index_] = bubble;
    chat_layer_->add_mask_child(bubble);
    const double x = msg->is_owner_ ? CHAT_WIDTH - kSideGap - size.width : kSideGap;
    // Bubbles stack downwards from the top: with heights 50 and 60 the first sits at y 188 and the
    // second at 128, and chat_length_ ends at 110.
    bubble->set_position(x, CHAT_HEIGHT - chat_length_ - h);
    chat_length_ += h;
    chat_layer_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, chat_length_);
    // Scrolls up only by what the new bubble pushed past the bottom. A length growing from 220 to
    // 260 by a bubble of 40 moves the layer by 22; the next bubble of 40 moves it by the full 40.
    if (chat_length_ > CHAT_HEIGHT && chat_layer_->layer_)
        chat_layer_->layer_->run_action(engine::MoveBy::create(0.1, 0, std::min(h, chat_length_ - CHAT_HEIGHT)));
}

// Draws the message first, then sends it, then stores it with the friend. The bubble therefore
// appears without waiting for a server answer.
void KzFriendView::on_send() {
    if (!select_friend_) {
        KzAlert::create(kNoFriend);
        return;
    }
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    auto own = players ? players->get_player_owner_model() : nullptr;
    auto msg = std::make_shared<KzChatMsgModel>();
    // Without an own player model the sender fields keep the defaults of KzChatMsgModel.
    if (own) {
        msg->player_id_ = own->player_id_.value_or(0);
        msg->sex_ = own->sex_.value_or(0);
        msg->job_ = own->job_.value_or(1);
        msg->level_ = own->level_.value_or(1);
        msg->vip_ = own->vip_.value_or(0);
        msg->player_name_ = own->player_name_.value_or("");
    }
    msg->msg_ = input_text_->get_string();
    msg->header_res_id_ = 1;
    msg->is_owner_ = true;
    msg->is_gm_ = false;
    add_message(msg);
    auto friends = kz_friend_controller();
    if (!friends) return;
    friends->send_private_chat_by_id(select_friend_->id_, msg->msg_);
    // For someone no longer in the list the message is not stored and the input keeps its text.
    if (!friends->friend_mng_.has_friend(select_friend_->id_)) return;
    // add_message only draws; storing the same object lets update_message_list show it again after
    // a rebuild.
    select_friend_->append_msg(msg);
    input_text_->set_string();
}

void KzFriendView::on_view_details() {
    if (!select_friend_) {
        KzAlert::create(kNoFriend);
        return;
    }
    if (auto figure = kz_figure_controller()) figure->get_otherplayer_details(static_cast<int>(select_friend_->id_));
}

void KzFriendView::on_delete() {
    if (!select_friend_) {
        KzAlert::create(kNoFriend);
        return;
    }
    // The id is copied now, so the confirmation deletes the friend named in the dialog even if the
    // selection changes or the view is gone by then.
    const uint32_t id = select_friend_->id_;
    KzAlert::create("确定要删除好友 " + select_friend_->name_ + " 吗？", ALERT_OKCANCEL, [id] {
        if (auto friends = kz_friend_controller())
            friends->send_delete_friend_request(id, KzFriendModel::FRIEND_TYPE_FRIEND);
    });
}

namespace {
// Constructed during static initialization; the factory hands back an empty std::any.
const KzModuleRegistrar reg("legacy.Friend.KzFriendView", [] { return std::any{}; });
}
