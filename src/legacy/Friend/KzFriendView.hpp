#pragma once
// The friends screen: the list with online friends first, the selected friend's details with
// "查看" and "删除", the add-friend button, and the private chat with the selected friend (a
// pane of at most 20 bubbles, an input and "发送"). It is the social window's "好友" tab, or a
// window of its own (made with `standalone`). It reads the friend controller's list and
// stored messages; the controller tells it when to redraw.
#include <array>
#include <functional>
#include <memory>

#include "src/legacy/Friend/KzFriendModel.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzChatText;
class KzCursorTextField;
class KzFriendButton;
class KzLabelTTF;
class KzLayerMask;
class KzLayerView;
class KzSprite;

class KzFriendView : public KzLayer {
public:
    static constexpr int MSG_MAX_NUM = 20;
    static constexpr double LIST_WIDTH = 262;
    static constexpr double LIST_HEIGHT = 419;
    static constexpr double CHAT_WIDTH = 550;
    static constexpr double CHAT_HEIGHT = 238;

    explicit KzFriendView(bool standalone = false);

    // Standalone only: shows the view in a window of its own; closing runs the callback.
    void show();
    void close();
    void set_close_callback(std::function<void()> callback) { close_callback_ = std::move(callback); }

    void update_friend_list();
    void update_message_list();
    void add_message(const std::shared_ptr<KzChatMsgModel>& msg);
    void select_friend(KzFriendButton& row);
    void set_friend(const KzFriendModelPtr& model);
    void on_send();
    void on_view_details();
    void on_delete();

    KzFriendModelPtr select_friend_;
    std::shared_ptr<KzLayerMask> friend_layer_;
    std::vector<std::shared_ptr<KzFriendButton>> rows_;
    std::shared_ptr<KzSprite> select_bg_;
    std::shared_ptr<KzSprite> header_bg_;
    std::shared_ptr<KzSprite> header_sprite_;
    std::shared_ptr<KzLabelTTF> friend_name_label_;
    std::shared_ptr<KzLabelTTF> friend_level_label_;
    std::shared_ptr<KzNode> friend_vip_sprite_;
    std::shared_ptr<KzLayerMask> chat_layer_;
    std::array<std::shared_ptr<KzChatText>, MSG_MAX_NUM> msg_array_{};
    int msg_max_num_ = MSG_MAX_NUM;
    int msg_index_ = 0;
    double chat_length_ = 0;
    std::shared_ptr<KzCursorTextField> input_text_;
    std::shared_ptr<KzButton> send_btn_;

private:
    bool standalone_;
    std::function<void()> close_callback_;
    std::shared_ptr<KzLayerView> window_;
    LegacyPoint list_origin_;
    LegacyPoint chat_origin_;
};
