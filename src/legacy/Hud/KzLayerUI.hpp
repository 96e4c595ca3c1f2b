#pragma once
// The heads-up display of every town scene: the quest tracker, the four bars of feature
// buttons, the team strip, the experience bar, the player header and the chat button. The
// layer manager builds a fresh one for every town scene (nothing of it survives a scene
// change); the tutorial puts newly unlocked buttons on its bars. The HUD sends no packets:
// every control calls an entry function or a controller of another part of the game.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzExpProcess;
class KzFigureHeadInfo;
class KzUIQuest;
class KzUISystemBar;
class KzUISystemBottom;
class KzUISystemLeft;
class KzUISystemRight;
class KzUISystemTop;

// The own team's members other than the own character, with "踢出" for the leader and one
// "离队" for every member.
class KzUITeamList : public KzLayer {
public:
    static std::shared_ptr<KzUITeamList> create();
    KzUITeamList();

private:
    void build();
};

class KzLayerUI : public KzLayer {
public:
    // How far the bottom bar slides off the bottom edge.
    static constexpr double BOTTOM_SLIDE = 120;

    static std::shared_ptr<KzLayerUI> create();
    KzLayerUI();

    // The experience bar to the main partner's percentage over 0.5 s; nothing without one.
    void update_exp_progress();
    // Without flag: toggles the bottom bar; with flag true: only brings a moved bar back.
    void update_bottomui_position(bool flag = false);
    void refresh_teamlist();
    // The bar that shows a table (by identity), or nullptr.
    KzUISystemBar* bar_of(const void* table) const;

    // Installs the HUD as the layer manager's KzTownHud, and the HUD's other services.
    static void install_services();

    std::shared_ptr<KzUIQuest> ui_quest_;
    std::shared_ptr<KzUISystemLeft> left_ui_button_;
    std::shared_ptr<KzUISystemRight> right_ui_button_;
    std::shared_ptr<KzUISystemTop> top_ui_button_;
    std::shared_ptr<KzUISystemBottom> bottom_ui_button_;
    std::shared_ptr<KzUITeamList> team_list_;
    std::shared_ptr<KzExpProcess> exp_progress_;
    std::shared_ptr<KzFigureHeadInfo> header_info_;
    std::shared_ptr<KzButton> chatopen_btn_;
    int bottomui_flag_ = 0;

private:
    void build();
};
