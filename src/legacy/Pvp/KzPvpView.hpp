#pragma once
// The matching screen of cross-server PvP: the own card on the left, the opponent's on the
// right with the versus picture between them, the player's cross-server resources along the
// bottom, the realm's daily reward in a band at the top, the back button and the find button.
//
// Built, it takes the centre's address from the login's server record and shows the wait
// overlay; connect() (called by the controller once the screen is shown) connects to the
// centre. The find button stays disabled until the centre registers the player (or a
// fighting-spirit update above 0). A tap on find searches (CTW_PVP_MATCH_FIGHTER, "取消",
// a 30 s search countdown); a second tap cancels. An opponent shown removes the back and find
// buttons for good: the start countdown leads into the battle. Should the centre cancel after
// that, the buttons stay gone: a line where the find button stood says that a tap anywhere
// leaves, and a tap then leaves as the back button does.
#include <cstdint>
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Pvp/KzPvpFighter.hpp"

class KzButton;
class KzLabelTTF;
class KzNode;
class KzPlayerModel;
class KzPVPMatchTimeLayer;
class KzSprite;

class KzPvpView : public KzLayerView {
public:
    // The class's portrait frame, or the unknown one when the sheet lacks it.
    static std::string portrait_frame(int64_t job);
    // The cross-server stage, checked before every search.
    static constexpr int PVP_STAGE_ID = 10002;
    static constexpr int SEARCH_SECONDS = 30;
    static constexpr const char* LEAVE_HINT = "对手已取消，点击屏幕返回";

    static std::shared_ptr<KzPvpView> create();

    // Connects the controller to the centre at the address taken when the screen was built.
    void connect();
    void close() override;

    void set_find_button_enable(bool flag);
    void set_fighter_info(const KzPvpFighter& fighter);
    void remove_countdown_layer();
    void pvp_cancel();
    void update_zhanyi_show(int value);

    // The find button: the team and fighting-spirit checks, then a search or its cancel.
    void on_find();
    // The back button: cancel, the centre link closed, the screen closed.
    void on_back();

    std::string server_name_;
    std::string center_ip_;
    uint32_t center_port_ = 0;
    std::shared_ptr<KzPlayerModel> player_model_;
    std::shared_ptr<KzButton> find_button_;
    bool has_find_flag_ = false;
    std::shared_ptr<KzPVPMatchTimeLayer> countdown_layer_;

    // Own card, opponent card, bottom bar.
    std::shared_ptr<KzLabelTTF> own_name_, own_power_, own_realm_, own_record_, own_server_;
    std::shared_ptr<KzLabelTTF> enemy_name_, enemy_power_, enemy_realm_, enemy_record_, enemy_server_;
    std::shared_ptr<KzSprite> enemy_portrait_;
    std::shared_ptr<KzLabelTTF> realm_label_, xinfa_label_, shendan_label_;
    std::shared_ptr<KzNode> zhanyi_layer_;
    int zhanyi_id_ = 0, jingjie_id_ = 0, xinfa_id_ = 0;
    bool closing_ = false;
    // The centre cancelled after the opponent was shown: the next tap leaves the screen.
    bool leave_on_tap_ = false;
    std::shared_ptr<KzLabelTTF> leave_hint_;

private:
    KzPvpView();
    void config_view();
    void config_bottom_bar();
    void config_cards();
    void config_band();
    void register_dispacher();
    void add_back_button();
};
