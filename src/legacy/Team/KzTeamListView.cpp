/*
 * Shows recruiting teams as pages of picture buttons in a masked pane, with a paging button on
 * either side and a looping animation over the chosen team. The constructor builds the window
 * without teams. KzTeamController then passes an answer to refresh_teamlist, which makes a new
 * pane whose page function calls build_page. choose finds its button in team_button_, so a team
 * can be marked once its page has been built.
 */
#include "src/legacy/Team/KzTeamListView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzSelectPlayer.hpp"

namespace {
constexpr double kPaneHeight = 260;

void name_node(KzNode& node, const std::string& name) {
    if (node.core()) node.core()->setName(name);
}
}  // namespace

KzTeamListView::KzTeamListView() {
    name_ = "KzTeamListView";
    width_ = 920 * g_res;
    height_ = 526 * g_res;
    register_touch_func([](double, double) { return true; });
    add_window_frame("teamlist_close");
    // Closing goes through the controller, so its teamlist_view_ and recruit_list_ are cleared
    // along with the window.
    close_button_->callback_func_ = [] {
        if (auto controller = kz_team_controller()) controller->close_teamlist_view();
    };
    const auto c = g_pos_center;
    create_team_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [] {
            // The button creates no team; it shows a hint.
            if (auto layers = kz_layer_mng()) layers->show_message(CREATE_HINT);
        },
        TOUCH_LAYER_VIEW - 1, std::string("创建队伍"), 24.0);
    create_team_btn_->set_position(c.x, c.y - height_ / 2 + 60 * g_res);
    name_node(*create_team_btn_, "teamlist_create");
    add_child(create_team_btn_, 50);
}

void KzTeamListView::refresh_teamlist(const std::vector<KzRecruitRecord>& list) {
    if (mask_layer_) mask_layer_->remove_from_parent();
    // The old buttons belonged to the pane just removed, so choose must not find them any longer.
    team_button_.clear();
    // Kept as a copy, because build_page reads it whenever the page function runs, after the
    // caller's list may be gone.
    team_list_ = list;
    const auto c = g_pos_center;
    const double w = PER_PAGE * TEAM_PITCH * g_res, h = kPaneHeight * g_res;
    mask_layer_ = std::make_shared<KzLayerMask>(w, h, LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW);
    mask_layer_->set_position(c.x - w / 2, c.y - h / 2 + 20 * g_res);
    add_child(mask_layer_);
    mask_layer_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, page_count());
    const auto alive = life_token();
    mask_layer_->set_page_func(
        [this, alive](int page) {
            if (!alive.expired()) build_page(page);
        },
        {});
    choosed_ = kz_looping_frames("topeffect_jymw_selec_", 0, 2, 0.15);
    // Parked far off the cells until choose moves it onto a button.
    choosed_->set_position(-1000, -1000);
    mask_layer_->add_layer_object(choosed_, 20);
    // Comes after set_page_func, so the page function is in place when page 1 is selected. Without
    // pages nothing is selected.
    if (page_count() > 0) mask_layer_->set_current_page(1);
    add_page_buttons();
}

void KzTeamListView::add_page_buttons() {
    // The old buttons were made for the previous mask layer, so they are replaced at every
    // refresh.
    for (auto& button : page_buttons_) button->remove_from_parent();
    page_buttons_.clear();
    const auto c = g_pos_center;
    const double half = PER_PAGE * TEAM_PITCH * g_res / 2;
    for (int side = -1; side <= 1; side += 2) {
        auto button = KzLayerMask::make_page_button(mask_layer_, side > 0, TOUCH_LAYER_VIEW - 1);
        button->set_position(c.x + side * (half + 30 * g_res), c.y + 20 * g_res);
        name_node(*button, side > 0 ? "teamlist_next" : "teamlist_prev");
        add_child(button, 50);
        page_buttons_.push_back(std::move(button));
    }
}

void KzTeamListView::build_page(int page) {
    const double h = kPaneHeight * g_res;
    for (int j = 1; j <= PER_PAGE; ++j) {
        // Pages and positions count from 1. If PER_PAGE were 3, page 2 with j 1 would give
        // position 4, which is index 3 in the list.
        const size_t position = static_cast<size_t>((page - 1) * PER_PAGE + j);
        if (position > team_list_.size()) break;
        const uint32_t team_id = team_list_[position - 1].team_id_;
        const auto alive = life_token();
        auto button = std::make_shared<KzSpriteButton>(
            "png", std::string(RESOURCE_PATH) + "elitecark/icons_copy_fengyin.jpg",
            [this, alive, team_id] {
                if (!alive.expired()) choose(team_id);
            },
            std::string(" "));
        // Puts the button in the middle of its cell: position 1 at half a pitch, position 4 at 3.5
        // pitches. Positions run on across pages and do not restart on a new one.
        button->set_position((static_cast<double>(position) - 0.5) * TEAM_PITCH * g_res, h / 2);
        name_node(*button, "teamlist_team_" + std::to_string(team_id));
        mask_layer_->add_mask_child(button);
        team_button_[team_id] = button;
    }
}

// Moves the marker and sends nothing. An id without a button leaves the marker where it is.
void KzTeamListView::choose(uint32_t team_id) {
    auto it = team_button_.find(team_id);
    if (it == team_button_.end() || !it->second || !choosed_) return;
    choosed_->set_point_position(it->second->get_point_position());
}

static KzModuleRegistrar registrar("legacy.Team.KzTeamListView", [] { return std::any{}; });
