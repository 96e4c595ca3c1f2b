#pragma once
// The card of a chat line's sender: name, level and arena rank, with "加为好友" (the add-friend
// dialog filled in with the name) and "查看信息" (asks the server for that player's sheet).
// The player's own line gets an empty card; a GM's line the card without buttons.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzTipsView.hpp"

class KzChatTips : public KzTipsView {
public:
    static constexpr double TIPS_CHAT_WIDTH = 300;
    static constexpr double TIPS_CHAT_HEIGHT = 300;

    KzChatTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    // The top-right corner 37 points above the point.
    void set_tips_position(const LegacyPoint& pos) override;
    void config_chat(const KzChatMsgModel& model);

    // The card of a line placed at the sender's name (the chat line's make_chat_tips).
    static std::shared_ptr<KzChatTips> make_chat_tips(const KzChatMsgModel& model, const LegacyPoint& at);
    static void install_services();

    // KzFriendController:open_add_friend, filled by the friends screen; while empty the button
    // logs the name it would hand over.
    static std::function<void(const std::string& name)>& open_add_friend();

    std::shared_ptr<KzChatMsgModel> chat_model_;
    std::shared_ptr<KzButton> addfriend_btn_;
    std::shared_ptr<KzButton> info_btn_;
};
