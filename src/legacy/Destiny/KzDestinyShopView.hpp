#pragma once
// The star-stone shop, opened from the star chart: the goods of the store S_DESTINY in a
// scrolling list of two columns (built over frames), the player's star stones, and the chosen
// good's name, description, price and purchase count. "购买" buys the chosen good through the
// shop controller; the server decides every purchase, so nothing is checked here.
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"

class KzGoodsButton;
class KzLabelTTF;
class KzLayerMask;
class KzNode;
class KzSelectButton;
class KzSprite;
struct KzGoodsList;
class KzItemVo;

class KzDestinyShopView : public KzLayerView {
public:
    static constexpr double WIDTH = 800, HEIGHT = 480;
    // The tab of the one store.
    static constexpr const char* TAB = "星石商店";

    KzDestinyShopView();
    ~KzDestinyShopView() override;

    // "星石：" and the star stones of the orb model.
    void update();
    // Rebuilds the goods list for the tab "星石商店" and clears the choice; any other text
    // changes nothing.
    void config_goods(const std::string& tab);
    void select_item(const std::shared_ptr<KzGoodsButton>& cell);
    void update_items(const KzGoodsList* list);
    void add_good_info(const KzItemVo& good);
    void clear_good_info();
    // "购买": the chosen good through the shop controller, or the alert without one.
    void buy();
    void close() override;

    std::shared_ptr<KzLabelTTF> destiny_fragment_ttf_;
    std::shared_ptr<KzSelectButton> destiny_btn_;
    std::vector<std::shared_ptr<KzSelectButton>> button_array_;
    std::shared_ptr<KzSelectButton> selected_button_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::shared_ptr<KzSprite> select_bg_;
    bool float_select_ready_ = false;  // the selection mover exists once the list is complete
    std::unique_ptr<KzLoadDelay> load_delay_;
    std::shared_ptr<KzGoodsButton> selected_item_;
    std::vector<std::shared_ptr<KzGoodsButton>> cells_;  // in index order
    std::shared_ptr<KzLabelTTF> item_name_label_, desc_label_, buy_times_;
    std::vector<std::shared_ptr<KzNode>> info_node_;

private:
    void config_view();
    KzLoadDelay::Body build_items(KzLoadDelay& loader, const KzGoodsList* list);
    void close_by_button();
    // Moves the selection frame onto the cell: a glide of 0.1 s within a row or a column.
    void float_select(const std::shared_ptr<KzGoodsButton>& cell);
};
