#pragma once
// The shop's requests and replies, a per-login member of the session. Buying from a store
// names the store type and the goods id; the server decides every purchase and the bought
// things and the price reach the client through the bag, orb and value messages, so the
// store replies are only logged.
#include <memory>

namespace korin {
class Packet;
}

class KzShopController {
public:
    static constexpr const char* MEMBER = "KzShopController";

    // PT_STORE_BUY {store type uint, goods id uint}. Nothing is checked here: money, purchase
    // counts, level and job are the server's to check.
    void send_store_buy(int store_type, int good_id);
    // PT_GET_STORE_INFO and PT_GET_STORE_HISTORY {store type uint}.
    void send_get_store_info(int store_type);
    void send_get_store_history(int store_type);

    void on_store_buy(korin::Packet& packet);
    void on_get_store_info(korin::Packet& packet);
    void on_get_store_history(korin::Packet& packet);
};

// KzSession.KzShopController; nullptr while the session has none.
std::shared_ptr<KzShopController> kz_shop_controller();
