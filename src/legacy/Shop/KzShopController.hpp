#pragma once
// The shop's requests and replies, a per-login member of the session. Buying from a store
// names the store type and the goods id; the server decides every purchase and the bought
// things and the price reach the client through the bag, orb and value messages, so the
// store replies are only logged. It also sells bag items, keeps the buy-back list of
// KzShopMng from the server's sold-item list, buys sold items back and opens the store window.
#include <memory>

namespace korin {
class Packet;
}

class KzShopView;

class KzShopController {
public:
    static constexpr const char* MEMBER = "KzShopController";

    // Builds and shows a store window with no tab chosen, kept as shop_view_ until it closes;
    // the caller then chooses a tab (config_goods).
    void open_shop();
    void close_shop();
    // PT_NPCSHOP_SELL {bag cell byte}; the buy-back list is no longer what the server holds.
    void sell_item(int cell);
    // PT_NPCSHOP_GET_SOLD_ITEMLIST.
    void send_get_sold_items();
    // PT_NPCSHOP_BUYBACK_ITEM {buy-back slot byte}.
    void send_npc_buy_back_item(int slot);
    // The sold-item list: the buy-back list is refilled, and the grid rebuilt when the window
    // shows the buy-back tab.
    void on_get_sold_itemlist(korin::Packet& packet);
    // Result 1: "购买失败！"; any other removes the slot's record (and rebuilds the grid on the
    // buy-back tab).
    void on_npc_buy_back_item(korin::Packet& packet);

    // PT_STORE_BUY {store type uint, goods id uint}. Nothing is checked here: money, purchase
    // counts, level and job are the server's to check.
    void send_store_buy(int store_type, int good_id);
    // PT_GET_STORE_INFO and PT_GET_STORE_HISTORY {store type uint}.
    void send_get_store_info(int store_type);
    void send_get_store_history(int store_type);

    void on_store_buy(korin::Packet& packet);
    void on_get_store_info(korin::Packet& packet);
    void on_get_store_history(korin::Packet& packet);

    void destroy();
    void release();

    std::shared_ptr<KzShopView> shop_view_;
};

// KzSession.KzShopController; nullptr while the session has none.
std::shared_ptr<KzShopController> kz_shop_controller();
