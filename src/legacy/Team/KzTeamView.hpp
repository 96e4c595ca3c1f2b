#pragma once
// The "组队" tab: three member panels side by side, each with the member's figure, name,
// level and combat power; "踢出" and "交友" on another member's panel, "离开队伍" on the own
// one, and the leader's badge.
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;

class KzTeamView : public KzLayer {
public:
    static constexpr int PANELS = 3;
    static constexpr double PANEL_WIDTH = 278;
    static constexpr double PANEL_HEIGHT = 440;

    KzTeamView();
    void refresh_memberlist();

    std::shared_ptr<KzNode> member_layer_;
    std::vector<std::shared_ptr<KzNode>> member_bg_;
};
