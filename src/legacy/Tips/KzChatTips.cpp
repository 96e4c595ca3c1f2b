/*
 * Builds the card for a chat line's sender and offers it to the chat code through the KzUpcall
 * service. The static maker creates the card, places it, then fills it from the message model,
 * whose flags decide how much is shown. Button presses happen later and leave the card through a
 * static slot or the figure controller, carrying copied values instead of references to the model.
 */
#include "src/legacy/Tips/KzChatTips.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Misc/KzButton.hpp"

namespace {

const utility::Trace log_chat("[KzChatTips]");

// Inset in points, used both for the buttons' distance from the right edge and for the first text
// line's distance from the top.
constexpr double kEdge = 15;

}  // namespace

KzChatTips::KzChatTips(double width, double height, int priority) : KzTipsView(width, height, priority) {
    name_ = "KzChatTips";
    config_tips();
}

void KzChatTips::set_tips_position(const LegacyPoint& pos) {
    place_beside(pos);
}

// One slot shared by all cards, built on the first call. It is returned by reference, so assigning
// to the result installs the handler.
std::function<void(const std::string&)>& KzChatTips::open_add_friend() {
    static std::function<void(const std::string&)> slot;
    return slot;
}

void KzChatTips::config_chat(const KzChatMsgModel& model) {
    // Stored before the early return, so the owner's empty card has its model too.
    chat_model_ = std::make_shared<KzChatMsgModel>(model);
    if (model.is_owner_) return;
    if (!model.is_gm_) {
        // Copied out because the button actions run after this call, when the model reference may
        // no longer be valid.
        const std::string name = model.player_name_;
        const int64_t player_id = model.player_id_;
        addfriend_btn_ = add_action_button("加为好友", [name] {
            if (auto& open = open_add_friend()) {
                open(name);
                return;
            }
            log_chat("open_add_friend: KzFriendController:open_add_friend " + name);
        });
        info_btn_ = add_action_button("查看信息", [player_id] {
            log_chat("get_otherplayer_details " + std::to_string(player_id));
            if (auto figure = kz_figure_controller())
                figure->get_otherplayer_details(static_cast<int>(player_id));
        });
        // One under the other at the right edge, in the lower half of the card.
        for (auto [button, y] : {std::pair{addfriend_btn_, 0.4}, std::pair{info_btn_, 0.15}}) {
            // On the 300 x 300 card a 110 x 45 button gets x = 300 - 15 - 55 = 230, with y = 120 +
            // 22.5 = 142.5 for the first and 45 + 22.5 = 67.5 for the second.
            const auto size = button->get_content_size().value_or(LegacySize{110, 45});
            button->set_position(width_ - kEdge - size.width / 2, height_ * y + size.height / 2);
        }
    }
    double offset = -kEdge;
    offset = add_text(model.player_name_, offset, 26, KzColor::create(KzColor::TITLE));
    offset = add_pair("等级: ", std::to_string(model.level_), offset, 22);
    if (model.ath_rank_ > 0) add_pair("竞技场排名: ", std::to_string(model.ath_rank_), offset, 22);
}

std::shared_ptr<KzChatTips> KzChatTips::make_chat_tips(const KzChatMsgModel& model, const LegacyPoint& at) {
    auto tips = std::make_shared<KzChatTips>(TIPS_CHAT_WIDTH, TIPS_CHAT_HEIGHT);
    tips->set_tips_position(at);
    tips->config_chat(model);
    return tips;
}

namespace {

class KzChatTipsMaker final : public KzChatCardMaker {
public:
    std::shared_ptr<KzNode> make_chat_tips(const KzChatMsgModel& model,
                                           const LegacyPoint& name_world) override {
        return KzChatTips::make_chat_tips(model, name_world);
    }
};

}  // namespace

void KzChatTips::install_services() {
    // Static because install receives a pointer: the maker has to outlive this function.
    static KzChatTipsMaker maker;
    KzUpcall<KzChatCardMaker>::install(&maker);
}
