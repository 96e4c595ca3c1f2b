#pragma once
// One chat message (KzChatMsgModel) and its line in a chat list (KzChatText): a speech
// bubble sized to the text with the sender's name and VIP tag beside it, the name on the
// left for other senders and on the right for the player's own messages. As a list item
// the bubble highlights; touching beside it by another sender's name opens that player's
// card at touch-down.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzListItem.hpp"

class KzChatMsgModel;
class KzLabelTTF;
class KzScale9Sprite;

// The sender card a chat line opens (KzUpcall). Installed by the tip windows
// (KzChatTips::install_services).
class KzChatCardMaker {
public:
    virtual ~KzChatCardMaker() = default;
    // The card of the message's sender, placed from the world position of the sender's name
    // and built; the chat line shows it in the tip layer.
    virtual std::shared_ptr<KzNode> make_chat_tips(const KzChatMsgModel& model,
                                                   const LegacyPoint& name_world) = 0;
};

class KzChatMsgModel {
public:
    int channel_ = 0;
    int color_ = 0;
    int64_t player_id_ = 0;
    int sex_ = 0;
    int job_ = 3;
    int level_ = 1;
    int vip_ = 0;
    int gm_level_ = 0;
    std::string player_name_ = "GM";
    std::string msg_;
    int ath_rank_ = 0;
    int header_res_id_ = 1;
    bool is_owner_ = false;
    bool is_gm_ = false;
};

class KzChatText : public KzLayer, public KzListItem {
public:
    // Lays the line out at once; its content size is then the bubble's width and height.
    explicit KzChatText(std::shared_ptr<KzChatMsgModel> msg_model,
                        std::optional<double> font_size = std::nullopt,
                        std::optional<double> maxlength = std::nullopt);

    bool is_in_pos(double x, double y) override;
    bool get_enable() const { return true; }
    void set_selected();
    void set_unselected();

    std::optional<bool> item_get_enable() override { return true; }
    bool item_set_selected(double, double) override {
        set_selected();
        return true;
    }
    bool item_set_unselected(double, double) override {
        set_unselected();
        return true;
    }

    std::shared_ptr<KzChatMsgModel> msg_model_;
    std::string msg_;
    double font_size_ = 26;
    double width_ = 300;
    double height_ = 0;
    int msg_worldlength_ = 0;
    int line_num_ = 0;
    std::shared_ptr<KzLabelTTF> header_;
    std::shared_ptr<KzLabelTTF> vip_level_;
    std::shared_ptr<KzScale9Sprite> text_bg_;
    std::shared_ptr<KzLabelTTF> text_;
    bool header_click_ = false;

private:
    void layout();
};
