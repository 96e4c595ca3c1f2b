/*
 * Assembles the town HUD and keeps its changing parts current. Building stacks the quest tracker,
 * four button bars, team strip, experience bar, player header and chat button by depth, then lets
 * the beginner's guide act on the finished layer. Experience changes travel from the attribute
 * dispatcher through the layer manager and the installed town HUD service back to
 * update_exp_progress. The team strip is not updated in place but thrown away and built again.
 * Controllers are looked up when needed, and a missing one is skipped.
 */
#include "src/legacy/Hud/KzLayerUI.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzFigureHeadInfo.hpp"
#include "src/legacy/Hud/KzUIQuest.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzGamepad.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Team/KzTeamController.hpp"
#include "src/legacy/Tips/KzChatTips.hpp"

namespace {

constexpr double kExpSeconds = 0.5;
// Far above the depths 1 to 5 of the other HUD parts, so the chat button is drawn over them.
constexpr int kChatZ = 999;

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

// The main partner's experience in percent; nothing without a main partner or a level-up need.
std::optional<double> exp_percent() {
    // No main partner gives no value, which callers can tell apart from a real 0 percent.
    auto mng = players();
    auto main = mng ? mng->get_main_partner_model() : nullptr;
    if (!main) return std::nullopt;
    const double need = main->level_up_exp_.value_or(0);
    // A level without a need shows an empty bar.
    if (need <= 0) return 0.0;
    // Multiplying by 100.0 keeps the fraction: 250 of 1000 gives 25, and 1 of 3 gives 33.3 instead
    // of 33. The result is not capped, so experience beyond the need exceeds 100.
    return main->exp_.value_or(0) * 100.0 / need;
}

}  // namespace

// ---- the team strip ----

std::shared_ptr<KzUITeamList> KzUITeamList::create() {
    auto strip = std::make_shared<KzUITeamList>();
    strip->build();
    return strip;
}

KzUITeamList::KzUITeamList() {
    name_ = "KzUITeamList";
}

// Lays out one column for each other member, then the leave button. Without a team the strip stays
// empty, with no leave button either, but is still a valid child of the HUD.
void KzUITeamList::build() {
    auto team = kz_team_controller();
    if (!team || !team->my_team_) return;
    auto mng = players();
    const auto own = mng ? mng->get_player_owner_id() : std::nullopt;
    const bool leader = team->is_team_leader();
    // Columns start 280 right of the corner and are 100 apart. In a team of three the two others
    // stand at 280 and 380 and the leave button lands at 480.
    double x = g_pos_leftTop.x + 280;
    const double y = g_pos_leftTop.y - 50;
    for (const auto& model : team->my_team_->member_list_) {
        const int player_id = model->player_id_.value_or(0);
        // Skipped before x advances, so the own entry leaves no gap. If the own id is unknown,
        // nobody is skipped.
        if (own && player_id == *own) continue;
        // The job number picks the portrait picture; a member without one is shown with picture 1.
        const int job = model->job_.value_or(1);
        const int member_level = model->level_.value_or(1);
        const std::string member_name = model->player_name_.value_or("");
        auto bg = std::make_shared<KzSprite>();
        bg->set_sprite_from_frame_name("frameui_ui_teamheaderbg");
        bg->set_position(x, y);
        add_child(bg);
        auto head = std::make_shared<KzSprite>();
        head->set_sprite_from_frame_name("frameui_ui_teamheader_" + std::to_string(job));
        head->set_position(x, y);
        add_child(head, 1);
        auto level = std::make_shared<KzLabelTTF>(std::to_string(member_level), "Arial", 16);
        level->set_color(KzColor::create(KzColor::NORMAL));
        level->set_position(x - 25, y - 25);
        add_child(level, 2);
        auto name = std::make_shared<KzLabelTTF>(member_name, "Arial", 16);
        name->set_color(KzColor::create(KzColor::NORMAL));
        name->set_position(x, y - 45);
        add_child(name, 2);
        // Only the leader gets kick buttons.
        if (leader) {
            const auto pid = static_cast<uint32_t>(player_id);
            auto kick = std::make_shared<KzButton>(
                "plist", "frameui_levelteam",
                [pid] {
                    if (auto self = kz_team_controller()) self->send_kick_team(pid);
                },
                TOUCH_LAYER_UI, "踢出", 16);
            kick->set_position(x, y - 75);
            add_child(kick, 2);
        }
        x += 100;
    }
    auto leave = std::make_shared<KzButton>(
        "plist", "frameui_levelteam",
        [] {
            if (auto self = kz_team_controller()) self->send_leave_team();
        },
        TOUCH_LAYER_UI, "离队", 16);
    // At the end of the row, right of the player header (which covers the corner itself).
    leave->set_position(x, y);
    add_child(leave, 2);
}

// ---- the HUD ----

std::shared_ptr<KzLayerUI> KzLayerUI::create() {
    auto ui = std::make_shared<KzLayerUI>();
    ui->build();
    return ui;
}

KzLayerUI::KzLayerUI() {
    name_ = "KzLayerUI";
}

// Runs once from create. The depths given to add_child decide what covers what: the player header
// at 5 lies over the team strip at 3 and the experience bar at 4.
void KzLayerUI::build() {
    // The HUD layer itself never claims a touch; only its buttons and the tracker do.
    register_touch_handler([](const std::string&, double, double, int) { return false; }, TOUCH_LAYER_UI);

    ui_quest_ = KzUIQuest::create();
    add_child(ui_quest_, 1);

    left_ui_button_ = KzUISystemLeft::create();
    add_child(left_ui_button_, 2);
    right_ui_button_ = KzUISystemRight::create();
    add_child(right_ui_button_, 2);
    top_ui_button_ = KzUISystemTop::create();
    add_child(top_ui_button_, 2);
    bottom_ui_button_ = KzUISystemBottom::create();
    add_child(bottom_ui_button_, 2);

    team_list_ = KzUITeamList::create();
    add_child(team_list_, 3);

    // The experience bar spans the full distance between the two bottom corners.
    const double width = g_pos_rightBottom.x - g_pos_leftBottom.x;
    exp_progress_ = std::make_shared<KzExpProcess>(width);
    exp_progress_->set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);
    add_child(exp_progress_, 4);
    auto mng = players();
    auto main = mng ? mng->get_main_partner_model() : nullptr;
    if (main) {
        // A duration of 0 sets the bar at once; later changes take kExpSeconds.
        exp_progress_->update_press(exp_percent().value_or(0), 0);
        if (auto dispacher = KzSession::get<KzDispacher>("KzDispacher")) {
            // Goes through the layer manager instead of capturing this, so a callback that
            // outlives this HUD holds no pointer to it and the update reaches the HUD then on
            // screen.
            auto refresh = [](int) {
                if (auto layers = kz_layer_mng()) layers->update_exp_progress();
            };
            const int pid = main->partner_id_.value_or(0);
            // Both attributes are followed because the percentage depends on both. They are bound
            // to the partner who is main at this moment; with no main partner nothing is
            // registered.
            dispacher->registe_partner_dispacher(pid, KzAttrCode::EXP, refresh);
            dispacher->registe_partner_dispacher(pid, KzAttrCode::LEVEL_UP_EXP, refresh);
        }
    }

    header_info_ = KzFigureHeadInfo::create();
    add_child(header_info_, 5);

    chatopen_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_chat",
        [] {
            if (auto chat = KzSession::get<KzChatController>(KzChatController::MEMBER))
                chat->open_chat_view();
        },
        TOUCH_LAYER_UI);
    chatopen_btn_->set_position(g_pos_rightTop.x - 50, g_pos_rightTop.y - 120);
    if (chatopen_btn_->core()) chatopen_btn_->core()->setName("hud_chat");
    add_child(chatopen_btn_, kChatZ);

    // Last, because the guide receives the layer itself and may need the bars created above.
    if (auto guide = kz_new_guide()) guide->open_cache_sys(*this);
}

// Without a main partner the bar keeps its last value instead of dropping to empty.
void KzLayerUI::update_exp_progress() {
    if (!exp_progress_) return;
    if (auto percent = exp_percent()) exp_progress_->update_press(*percent, kExpSeconds);
}

// Toggles the bottom bar, or with flag set only brings it back if it is away. An odd
// bottomui_flag_ means it has slid down. From 0, a call with false lowers it by BOTTOM_SLIDE and
// makes the count 1; the next call raises it by the same amount and makes it 2; a call with true
// then does nothing.
void KzLayerUI::update_bottomui_position(bool flag) {
    if (!bottom_ui_button_) return;
    const bool moved = bottomui_flag_ % 2 == 1;
    if (flag && !moved) return;
    const LegacyPoint at = bottom_ui_button_->get_point_position();
    bottom_ui_button_->set_position(at.x, at.y + (moved ? BOTTOM_SLIDE : -BOTTOM_SLIDE));
    auto layers = kz_layer_mng();
    if (auto pad =
            layers ? std::dynamic_pointer_cast<KzGamepad>(layers->get_layer(SHOW_LAYER_GAMEPAD)) : nullptr)
        pad->update_gamepad(bottomui_flag_);
    ++bottomui_flag_;
}

// Rebuilds the strip from the team as it is now; after leaving a team the new strip is empty. The
// old one must leave the layer first or both would be drawn.
void KzLayerUI::refresh_teamlist() {
    if (team_list_) team_list_->remove_from_parent();
    team_list_ = KzUITeamList::create();
    add_child(team_list_, 3);
}

// Finds the bar built from a given table. The address is compared, not the content, so a copy of a
// table matches nothing and gives null.
KzUISystemBar* KzLayerUI::bar_of(const void* table) const {
    for (KzUISystemBar* bar : std::initializer_list<KzUISystemBar*>{
             bottom_ui_button_.get(), top_ui_button_.get(), left_ui_button_.get(), right_ui_button_.get()})
        if (bar && &bar->table() == table) return bar;
    return nullptr;
}

namespace {
// The layer manager's town HUD.
class KzTownHudMaker final : public KzTownHud {
public:
    std::shared_ptr<KzNode> make_layer_ui() override { return KzLayerUI::create(); }
    void update_exp_progress(KzNode& layer) override {
        if (auto* hud = dynamic_cast<KzLayerUI*>(&layer)) hud->update_exp_progress();
    }
    void set_gs_text(KzNode& layer, const std::string& text) override {
        auto* hud = dynamic_cast<KzLayerUI*>(&layer);
        // The header and its label are tested first; a text that arrives without them is dropped.
        if (hud && hud->header_info_ && hud->header_info_->gs_num_)
            hud->header_info_->gs_num_->set_string(text);
    }
};
}  // namespace

void KzLayerUI::install_services() {
    // Static, because the installed pointer has to stay valid for later calls.
    static KzTownHudMaker maker;
    KzUpcall<KzTownHud>::install(&maker);
    // The sender card of the chat lines shown over the town.
    KzChatTips::install_services();
    // Fills a function slot so the experience bar can ask for the main partner's numbers itself.
    // An absent number becomes 0, so the reader has to cope with a level-up need of 0, as
    // exp_percent does.
    KzExpProcess::main_partner_model() = []() -> std::optional<KzExpModel> {
        auto mng = players();
        auto main = mng ? mng->get_main_partner_model() : nullptr;
        if (!main) return std::nullopt;
        return KzExpModel{static_cast<double>(main->exp_.value_or(0)),
                          static_cast<double>(main->level_up_exp_.value_or(0))};
    };
}

// Registers the service installation under this module's name; the empty result shows that the
// module has no object of its own to offer.
static KzModuleRegistrar registrar("legacy.Hud.KzLayerUI", [] {
    KzLayerUI::install_services();
    return std::any{};
});
