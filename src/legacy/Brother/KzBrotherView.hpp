#pragma once
// The companion window: every companion of propBrother in a scrolling list on the left (the
// owned ones first, then by price, the dearest first), and on the right a moving preview of
// the selected one with the share of the own combat power it inherits, its AI grade and one
// button: the price to buy it, or "出战" / "休息" for an owned one. The window changes only
// with the server's companion lists (the controller hands each to update_list and
// update_button); a tap on a row selects it, a drag scrolls the list.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Misc/KzListItem.hpp"

class KzAssetLoader;
class KzButton;
class KzLabelTTF;
class KzLayerMask;
class KzPlayer;
class KzSprite;

// One row of the list: the companion's icon (grey while not owned), its name and the fight
// mark. A tap on it (a press and release on the row with the list held still) selects it.
class KzBrotherTab : public KzLayerColor, public KzListItem {
public:
    static constexpr double WIDTH = 200;
    static constexpr double HEIGHT = 100;

    KzBrotherTab(int64_t brother_id, std::function<void(int64_t)> on_select);

    void set_is_own(bool flag);
    void set_is_fighting(bool flag);

    std::optional<bool> item_get_enable() override { return true; }
    bool item_set_selected(double, double) override { return true; }
    bool item_do_callback() override;

    int64_t brother_id = 0;
    std::string name;
    std::shared_ptr<KzLabelTTF> name_ttf;
    std::shared_ptr<KzSprite> icon;
    std::shared_ptr<KzSprite> fight_icon;

private:
    std::function<void(int64_t)> on_select_;
};

class KzBrotherView : public KzLayerView {
public:
    static constexpr double WIDTH = 580;
    static constexpr double HEIGHT = 480;
    static constexpr double LIST_WIDTH = 190;
    static constexpr double LIST_HEIGHT = 420;
    static constexpr const char* ICON_SHEET = "frameui/partner_icon.plist";

    KzBrotherView();

    void select_brother(int64_t id);
    void update_button();
    void update_list();
    void config_brother();
    void begin_load();
    void release_action();
    void create_brother_list();
    void close() override;

    // "继承主角战力90%" and "智力:十分机智" of a companion row.
    static std::string power_share_text(double param);
    static std::string ai_text(const std::string& ai_name);

    int64_t cur_brother_id = 0;
    std::vector<int64_t> brother_id_list;
    std::map<int64_t, std::shared_ptr<KzBrotherTab>> brother_tabs;
    std::map<std::string, bool> loaded_res_array;
    std::shared_ptr<KzPlayer> cur_brother;
    std::shared_ptr<KzButton> button;
    std::shared_ptr<KzButton> buy_button;
    std::shared_ptr<KzLabelTTF> ai_ttf;
    std::shared_ptr<KzLabelTTF> gs_ttf;
    std::shared_ptr<KzLayerMask> mask_;
    std::shared_ptr<KzSprite> select_bg;

private:
    void config_view();
    LegacyPoint preview_point() const;

    std::shared_ptr<KzAssetLoader> loader_;
    std::vector<std::shared_ptr<KzNode>> keep_;
};
