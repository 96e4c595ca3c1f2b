/*
 * Shows a small menu of actions on another player's figure: add as friend, view details, team up
 * or ask for a duel. A tap reaches the session's controller through the installed KzPlayerMenu,
 * and the controller builds the view, places it near the figure, adds it to the tips layer and
 * then fills it. The buttons come from one static entry list, whose size also sets the view's
 * height, and each callback hands its request to another controller and closes the menu.
 */
#include "src/legacy/Mutual/KzMutualView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Team/KzTeamController.hpp"

namespace {

void close_menu() {
    if (auto layers = kz_layer_mng()) layers->remove_tips();
}

// An unset player id becomes 0, so the requests below are still sent, with id 0.
uint32_t pid_of(KzPlayer& figure) {
    return static_cast<uint32_t>(figure.get_player_id().value_or(0));
}

std::string name_of(KzPlayer& figure) {
    return figure.player_model_ ? figure.player_model_->player_name_.value_or("") : "";
}

}  // namespace

const std::vector<KzMutualEntry>& KzMutualConfig() {
    static const std::vector<KzMutualEntry> entries{
        {"加为好友",
         [](KzPlayer& figure) {
             const std::string name = name_of(figure);
             if (auto friends = kz_friend_controller()) friends->open_add_friend(name);
             close_menu();
         }},
        {"查看信息",
         [](KzPlayer& figure) {
             const int pid = static_cast<int>(pid_of(figure));
             if (auto sheet = kz_figure_controller()) sheet->get_otherplayer_details(pid);
             close_menu();
         }},
        {"邀请组队",
         [](KzPlayer& figure) {
             const uint32_t pid = pid_of(figure);
             const std::string name = name_of(figure);
             // The team logo decides the direction of the request: a figure that shows one is
             // asked to let us join its team, any other figure is invited into ours.
             const bool logo = figure.teamlogo_ != nullptr;
             const uint32_t team = static_cast<uint32_t>(figure.create_team_id_.value_or(0));
             if (auto teams = kz_team_controller()) {
                 if (logo)
                     teams->send_request_join_team(team, pid);
                 else
                     teams->send_team_invite(pid, name);
             }
             close_menu();
         }},
        {"PK",
         [](KzPlayer& figure) {
             const uint32_t pid = pid_of(figure);
             // The menu goes first here, so it is closed on both paths: when the message is shown
             // and when the request is sent.
             close_menu();
             auto teams = kz_team_controller();
             // Without a team controller the player counts as not in a team and the request goes
             // ahead.
             if (teams && teams->is_team()) {
                 if (auto layers = kz_layer_mng()) layers->show_message("组队下不可切磋");
                 return;
             }
             if (auto pvp = kz_pvp_controller()) pvp->send_pk_request(pid);
         }},
    };
    return entries;
}

KzMutualView::KzMutualView(std::shared_ptr<KzPlayer> player)
    : KzTipsView(WIDTH, height_for(KzMutualConfig().size()), TOUCH_LAYER_TIPS), player_(std::move(player)) {
    name_ = "KzMutualView";
}

void KzMutualView::config_mutual() {
    // A view without a player stays empty, with neither title nor buttons.
    if (!player_) return;
    const auto& model = player_->player_model_;
    // A missing name shows as empty text and a missing level as 1.
    const std::string title = (model ? model->player_name_.value_or("") : "") + "  " +
                              std::to_string(model ? model->level_.value_or(1) : 1) + " 级";
    auto frame = KzUtil::create_bg2(width_ - 50, height_ - 60);
    frame->set_anchor_point(0.5, 0.5);
    // Centred at this height the frame spans from 10 to height_ - 50, which leaves the strip
    // around height_ - 25 free for the title.
    frame->set_position(width_ / 2, (height_ - 60) / 2 + 10);
    add_child(frame);
    auto label = std::make_shared<KzLabelTTF>(title, "Arial", 20);
    label->set_color(KzColor::create(KzColor::VALUE));
    label->set_anchor_point(0.5, 0.5);
    label->set_position(width_ / 2, height_ - 25);
    add_child(label, 5);
    const auto& entries = KzMutualConfig();
    // The buttons hold the figure weakly, so they do not prolong its life; a tap after the figure
    // is gone does nothing.
    std::weak_ptr<KzPlayer> weak = player_;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string text = entries[i].name;
        // Index 2 is the team entry, so this test depends on the order of the list in
        // KzMutualConfig. The new text matches the join request its callback sends for a figure
        // with a logo.
        if (i == 2 && player_->teamlogo_) text = "申请加入";
        auto callback = entries[i].callback;
        auto button = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [weak, callback] {
                // The locked pointer keeps the figure alive while the entry runs, even if closing
                // the menu drops the view's own reference.
                if (auto figure = weak.lock()) callback(*figure);
            },
            TOUCH_LAYER_TIPS - 1, text, 22.0);
        // Buttons are 57 apart: the first sits at height_ - 90, the fourth at height_ - 261.
        button->set_position(width_ / 2, height_ - 90 - 57 * static_cast<double>(i));
        if (button->core()) button->core()->setName("mutual_" + std::to_string(i + 1));
        add_child(button, 5);
    }
}

std::shared_ptr<KzMutualController> kz_mutual_controller() {
    return KzSession::get<KzMutualController>(KzMutualController::MEMBER);
}

namespace {

// A tap on another player opens the menu of the session's controller.
class KzSessionPlayerMenu final : public KzPlayerMenu {
public:
    void open_mutual_view(KzPlayer& figure) override {
        if (auto self = kz_mutual_controller()) self->open_mutual_view(figure);
    }
};

}  // namespace

KzMutualController::KzMutualController() {
    // Static, so the installed pointer stays valid after this controller is gone; the menu looks
    // up the session's current controller at each tap.
    static KzSessionPlayerMenu menu;
    KzUpcall<KzPlayerMenu>::install(&menu);
}

void KzMutualController::open_mutual_view(KzPlayer& figure) {
    mutul_view_.reset();
    // The figure must already be owned by a shared_ptr, otherwise shared_from_this throws
    // std::bad_weak_ptr.
    auto player = std::dynamic_pointer_cast<KzPlayer>(figure.shared_from_this());
    auto view = std::make_shared<KzMutualView>(player);
    // A figure at world point (300, 200) puts the menu at (250, 350); when no world point is
    // available the offsets apply to a default point.
    const LegacyPoint at = figure.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    view->set_tips_position({at.x - 50, at.y + 150});
    if (auto layers = kz_layer_mng()) layers->add_tips(view);
    view->config_mutual();
    mutul_view_ = view;
}

namespace {
// The constant exists only so that its initialiser files the controller with the session at
// program start.
const bool filed = [] {
    KzSession::file_member<KzMutualController>(KzMutualController::MEMBER);
    return true;
}();
const KzModuleRegistrar reg_view("legacy.Mutual.KzMutualView", [] { return std::any{}; });
const KzModuleRegistrar reg_controller("legacy.Mutual.KzMutualController", [] { return std::any{}; });
}  // namespace
