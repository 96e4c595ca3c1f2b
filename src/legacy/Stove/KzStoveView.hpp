#pragma once
// The forge window, always on the main partner: the own silver and a column of six forge
// buttons (slots 3, 2, 1, 4, 5, 6 from the top) on the left, three vertical tabs "强化",
// "镶嵌" and "刻印", and the chosen page on the right. Pages are built on first choice and
// then only hidden and shown; promote icons mark the slots with work waiting by the rule of
// the visible page, blinking notes the tabs.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"

class KzEngraveView;
class KzEquipButton;
class KzInlayView;
class KzLabelTTF;
class KzPlayerModel;
class KzSelectButton;
class KzSprite;
class KzStoveStrengthenView;

class KzStoveView : public KzLayerView {
public:
    static constexpr double WIDTH = 850;
    static constexpr double HEIGHT = 567;
    // The right panel (where the pages lie), in the window.
    static constexpr double PANEL_WIDTH = 417;
    static constexpr double PANEL_HEIGHT = 474;

    KzStoveView();

    void select_equip(int button);
    void select_tab(int tab);
    void update();
    void refresh_can_promote(const KzStoveController::ButtonFlags& flags);
    void check_guide_tips();
    void show_note_effect(KzSelectButton& tab);
    void hide_note_effect(KzSelectButton& tab);
    // The gold divider the pages put under their previews.
    static std::shared_ptr<KzNode> get_line();
    // The right panel's lower-left corner in the window.
    static LegacyPoint panel_origin();
    void close() override;
    // The window's field of that name ("strengthen_btn_", "inlay_btn_", "engrave_btn_",
    // "close_button_"); nullptr for a name it lacks.
    std::shared_ptr<KzNode> guide_target(const std::string& field) const;

    int partner_id_ = 0;
    std::shared_ptr<KzPlayerModel> player_model_;
    std::array<std::shared_ptr<KzEquipButton>, 6> equip_button_array_;
    int equip_index_ = 3;
    std::shared_ptr<KzEquipButton> select_equip_button_;
    std::shared_ptr<KzSprite> select_bg_;
    std::shared_ptr<KzSelectButton> strengthen_btn_, inlay_btn_, engrave_btn_, selected_button_;
    std::array<std::shared_ptr<KzSelectButton>, 3> button_array_;
    std::shared_ptr<KzStoveStrengthenView> strengthen_layer_;
    std::shared_ptr<KzInlayView> inlay_layer_;
    std::shared_ptr<KzEngraveView> engrave_layer_;
    std::shared_ptr<KzLabelTTF> silver_ttf_;
    int silver_dispach_ = 0;
    std::array<std::shared_ptr<KzNode>, 3> notes_;

private:
    void config_view();
    bool touch_begin(double x, double y);
};
