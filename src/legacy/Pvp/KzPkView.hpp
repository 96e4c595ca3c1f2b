#pragma once
// The PK hub behind the town HUD's PK button: a modal window of two cards side by side, the
// offline arena on the left and cross-server PvP on the right. The cross-server card holds
// the daily reward's claim button, the cross-server shop and the way to the matching screen;
// its buttons below the cross-server level answer with a floating message and send nothing.
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;

class KzPkView : public KzLayerView {
public:
    static constexpr double WIDTH = 850, HEIGHT = 490;
    // The cross-server shop's tab.
    static constexpr const char* SHOP_TAB = "跨服商店";

    static std::shared_ptr<KzPkView> create();

    // The cross-server level: OpenValue of SYS_JUMP_WAR in the feature table.
    static int jump_war_level();

    void on_lingqu();
    void on_athletic();
    void on_shop();
    void on_pvp();

    std::shared_ptr<KzButton> pvp_lingqu_;
    std::shared_ptr<KzButton> athletic_button_, shop_button_, pvp_button_;

private:
    KzPkView();
    void config_view();
    void config_card(double centre_x, const std::string& picture, const std::string& legend,
                     const std::string& subtitle, const std::vector<std::string>& rewards);
    // Below the cross-server level: the floating message of the gate level and the text.
    static bool below_gate(const std::string& text);
};
