#pragma once
// The store window: four tabs ("装备商店", "跨服商店", "宝石商店", "回购商店") over the goods
// grid (two columns, built over frames), the chosen goods' details on the right (name,
// description, the attributes of a gem or a piece of equipment, the price and the purchase
// count) and "购买". Store tabs show their lists at once; the buy-back tab asks the server
// for the sold items first. Nothing is tested locally: the server decides every purchase.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzGoodsButton;
class KzLabelTTF;
class KzLayerMask;
class KzLoadDelay;
class KzNode;
class KzSelectButton;
class KzSprite;
struct KzGoodsList;
struct KzPropStoreRow;

class KzShopView : public KzLayerView {
public:
    static constexpr double WIDTH = 860, HEIGHT = 560;
    static constexpr const char* TABS[4] = {"装备商店", "跨服商店", "宝石商店", "回购商店"};
    static constexpr double ROW_GAP = 15, TOP_MARGIN = 48;

    KzShopView();
    ~KzShopView() override;

    // Chooses the tab with that label; any other text changes nothing.
    void config_goods(const std::string& tab);
    // Rebuilds the goods grid from the list, over frames.
    void update_items(const KzGoodsList& list);
    void choose(const std::shared_ptr<KzGoodsButton>& cell);
    void buy();
    void close() override;
    bool is_buyback_tab() const { return selected_button_ && selected_button_ == buyback_btn_; }

    // The grid's layout: the records in index order, two to a row; the frames the builder
    // waits before each record (one before every index that is a multiple of 12).
    struct Layout {
        int rows = 0;
        std::vector<int> waits_before;  // indexes of the records preceded by a frame's wait
    };
    static Layout layout_of(const KzGoodsList& list);
    // The purchase count of a store row: "无限" below 0, else the number and " 次".
    static std::string buy_times_text(const KzPropStoreRow& row);
    // The detail lines of the goods' attributes (gems and equipment; none for other kinds).
    static std::vector<std::string> attr_lines(const KzItemVo& goods);

    std::shared_ptr<KzSelectButton> equip_btn_, kuafu_btn_, stone_btn_, buyback_btn_;
    std::vector<std::shared_ptr<KzSelectButton>> button_array_;
    std::shared_ptr<KzSelectButton> selected_button_;
    std::shared_ptr<KzGoodsButton> selected_item_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::shared_ptr<KzSprite> select_bg_;
    std::unique_ptr<KzLoadDelay> load_delay_;
    std::shared_ptr<KzLabelTTF> item_name_label_, desc_label_, buy_times_;
    std::shared_ptr<KzNode> info_node_;
    std::shared_ptr<KzButton> buy_btn_;
    std::vector<std::shared_ptr<KzGoodsButton>> cells_;
    // The price line of the chosen goods: its label and amount; nothing without a price.
    std::optional<std::string> price_text_;

private:
    void config_view();
    void show_details(const KzItemVo& goods);
    int store_type() const;
};
