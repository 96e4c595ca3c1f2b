#pragma once
// The character sheet: the main character's figure with its six equipment slots on the left
// (always shown), and on the right either its ten attributes ("属性") or the bag ("背包"),
// with the player's silver, bound gold and gold above. It opens on the bag. Pages are built
// on first use and then only hidden and shown; the bag container alone is rebuilt, after
// every full bag or equipment list.
//
// The sheet claims every touch that begins on screen; its pages and buttons take theirs
// through their own touch layers first.
#include <cstdint>
#include <memory>
#include <optional>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzAtrrView;
class KzBagView;
class KzButton;
class KzLabelTTF;
class KzLayer;
class KzPartnerView;
class KzPlayerModel;
class KzSelectButton;

class KzFigureView : public KzLayerView {
public:
    static constexpr double WIDTH = 920;
    static constexpr double HEIGHT = 560;
    // The right panel, where the attribute and bag pages lie.
    static constexpr double PANEL_WIDTH = 410;
    static constexpr double PANEL_HEIGHT = 430;

    KzFigureView();

    // A sheet's vertical tab on the window's right edge: turned half a turn, so its picture
    // faces the window, with its label turned back upright.
    static void turn_tab(KzSelectButton& tab);

    void config_attr();
    void config_bag();
    void config_partner();
    void set_all_config_visible();
    void reset_bag_view();
    void add_bag_item(const KzItemVoPtr& item);
    void remove_bag_item(int cell);
    void add_partner_equip(int partner_id, const KzItemVoPtr& item);
    void remove_partner_equip(int partner_id, int slot);
    void update_partner_data(int partner_id, int slot);
    std::optional<int> get_selected_partner() const;
    void attr_dispacher(int partner_id, uint16_t code, int value);
    void set_adjust_btn_enable(bool flag);
    void close() override;

    // The right panel's lower-left corner in the window.
    LegacyPoint panel_origin() const;

    std::shared_ptr<KzPlayerModel> player_model_;
    std::shared_ptr<KzLabelTTF> silver_ttf_, bind_gold_ttf_, gold_ttf_;
    int silver_dispach_ = 0, bind_gold_dispach_ = 0, gold_dispach_ = 0;
    std::shared_ptr<KzSelectButton> attr_btn_, bag_btn_;
    std::shared_ptr<KzPartnerView> partner_layer_;
    std::shared_ptr<KzAtrrView> attr_layer_;
    std::shared_ptr<KzLayer> sys_bag_layer_;
    std::shared_ptr<KzBagView> bag_layer_;
    std::shared_ptr<KzButton> clear_btn_;

private:
    void config_view();
    void config_currency();
    void config_tabs();
    void select_tab_button(bool attr);
};
