/*
 * Draws the team tab from scratch on every refresh: the panel backgrounds first, then one member
 * per panel from the controller's current team record. The constructor runs the first refresh, and
 * a later one replaces the whole member layer, so figures, labels and buttons are not updated in
 * place. Button taps go to the team or friend controller; the code here does not edit the team
 * record, and a change in it shows once refresh_memberlist runs again.
 */
#include "src/legacy/Team/KzTeamView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Team/KzTeamController.hpp"

namespace {
constexpr double kPanelGap = 10;
constexpr int kTopZ = 10;
}  // namespace

KzTeamView::KzTeamView() {
    name_ = "KzTeamView";
    refresh_memberlist();
}

void KzTeamView::refresh_memberlist() {
    // The old layer goes with all that was added to it, and member_bg_ is emptied too, so the
    // vector holds the current layer's backgrounds and none from earlier refreshes.
    if (member_layer_) member_layer_->remove_from_parent();
    member_bg_.clear();
    member_layer_ = std::make_shared<KzNode>();
    member_layer_->core_ = engine::Node::create();
    add_child(member_layer_);
    const LegacyPoint c = g_pos_center;
    // The row is centred on g_pos_center: 3 × 278 + 2 × 10 = 854 wide, so left is c.x - 427 and
    // the panels start at left, left + 288 and left + 576.
    const double total = PANELS * PANEL_WIDTH + (PANELS - 1) * kPanelGap;
    const double left = c.x - total / 2;
    const double bottom = c.y - 265;
    for (int i = 0; i < PANELS; ++i) {
        auto bg = std::make_shared<KzSprite>();
        bg->set_sprite_from_file(std::string(RESOURCE_PATH) + "frameui/frameui_teambg.jpg");
        bg->set_anchor_point(0, 0);
        bg->set_position(left + i * (PANEL_WIDTH + kPanelGap), bottom);
        member_layer_->add_child(bg);
        member_bg_.push_back(bg);
    }
    auto controller = kz_team_controller();
    const KzTeamRecord* team = controller ? controller->is_team() : nullptr;
    // Without a controller or a team, the bare backgrounds are the whole view.
    if (!team) return;
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    const auto own = players ? players->get_player_owner_id() : std::nullopt;
    const auto alive = life_token();
    // A member past the last panel is not drawn; with fewer members the remaining panels stay
    // bare.
    for (size_t i = 0; i < team->member_list_.size() && i < static_cast<size_t>(PANELS); ++i) {
        const auto& member = team->member_list_[i];
        const int pid = member->player_id_.value_or(0);
        const std::string name = member->player_name_.value_or("");
        const double x = left + static_cast<double>(i) * (PANEL_WIDTH + kPanelGap) + PANEL_WIDTH / 2;
        auto figure = KzPlayer::create(pid, member);
        // A member without a figure still gets the labels and buttons below.
        if (figure) {
            if (figure->name_ttf_) figure->name_ttf_->set_visible(false);
            figure->set_scale(0.7);
            figure->set_position(x, bottom + 150);
            member_layer_->add_child(figure, kTopZ);
        }
        member_layer_->add_label_ttf(name + "  LV " + std::to_string(member->level_.value_or(1)), 22,
                                     {x, bottom + PANEL_HEIGHT - 40}, KzColor::NORMAL, std::make_pair(0.5, 0.5));
        member_layer_->add_label_ttf(std::to_string(member->gs_.value_or(0)), 22, {x, bottom + 110}, KzColor::NORMAL,
                                     std::make_pair(0.5, 0.5));
        if (static_cast<uint32_t>(pid) == team->leader_id_) {
            auto badge = member_layer_->add_sprite("frameui_teamlogo", {x - PANEL_WIDTH / 2 + 30, bottom + PANEL_HEIGHT - 30},
                                                   std::make_pair(0.5, 0.5), kTopZ);
            if (badge) badge->set_color(KzColor::create(KzColor::TITLE));
        }
        // The helper captures x, bottom and the rest by reference, so it must be used within this
        // iteration; act is copied into the callback, which runs long after the loop, so the
        // lambdas passed in capture by value.
        auto button = [&](const char* text, double dx, const std::string& node, std::function<void(KzButton&)> act) {
            auto b = std::make_shared<KzButton>("plist", "frameui_normalbutton", std::function<void()>{},
                                                TOUCH_LAYER_VIEW - 1, std::string(text), 22.0);
            // The button owns its callback; a strong pointer to itself in there would be a cycle
            // that keeps it from being freed.
            std::weak_ptr<KzButton> weak = b;
            b->callback_func_ = [weak, act] {
                if (auto self = weak.lock()) act(*self);
            };
            b->set_position(x + dx, bottom + 50);
            if (b->core()) b->core()->setName(node);
            member_layer_->add_child(b, kTopZ);
        };
        // The own panel is finished here, so it gets neither of the two buttons below.
        if (own && *own == pid) {
            button("离开队伍", 0, "team_leave", [](KzButton&) {
                if (auto self = kz_team_controller()) self->send_leave_team();
            });
            continue;
        }
        button("踢出", -65, "team_kick_" + std::to_string(pid), [pid](KzButton&) {
            auto self = kz_team_controller();
            if (!self) return;
            // Leadership is checked at the tap, not when the panel is built, so every member sees
            // the button and a non-leader gets the message instead of a request being sent.
            if (!self->is_team_leader()) {
                if (auto layers = kz_layer_mng()) layers->show_message("只有队长才可以踢出他人");
                return;
            }
            self->send_kick_team(static_cast<uint32_t>(pid));
        });
        button("交友", 65, "team_friend_" + std::to_string(pid), [pid, name](KzButton& b) {
            if (auto friends = kz_friend_controller()) friends->send_friend_request(static_cast<uint32_t>(pid), name);
            // Disabled until the next refresh builds a new button.
            b.set_enable(false);
        });
    }
}
