#pragma once
// The recruit list: a 920 × 526 window of the teams that recruit for a stage, four to a page
// on a horizontally paged pane, with page buttons, a selection marker that a tap on a team
// moves onto it, and the button "创建队伍". It opens empty; the game server's answer fills it
// (refresh_teamlist). Its close button closes it through the team controller.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Team/KzTeamController.hpp"

class KzLayerMask;
class KzSprite;
class KzSpriteButton;

class KzTeamListView : public KzLayerView {
public:
    static constexpr int PER_PAGE = 4;
    // Points between the centres of two teams side by side.
    static constexpr double TEAM_PITCH = 200;
    static constexpr const char* CREATE_HINT = "点击其他玩家，邀请组队即可创建队伍";

    KzTeamListView();

    // Shows the teams on a new pane, page 1 built at once and the others when first shown.
    void refresh_teamlist(const std::vector<KzRecruitRecord>& list);
    void build_page(int page);
    // Moves the selection marker onto the team's button.
    void choose(uint32_t team_id);
    int page_count() const { return static_cast<int>((team_list_.size() + PER_PAGE - 1) / PER_PAGE); }

    std::vector<KzRecruitRecord> team_list_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::map<uint32_t, std::shared_ptr<KzSpriteButton>> team_button_;
    std::shared_ptr<KzSprite> choosed_;
    std::shared_ptr<KzButton> create_team_btn_;

private:
    // The page buttons of the current pane.
    void add_page_buttons();
    std::vector<std::shared_ptr<KzButton>> page_buttons_;
};
