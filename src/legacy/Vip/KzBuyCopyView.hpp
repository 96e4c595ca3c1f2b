#pragma once
// The purchase dialog of one more challenge at a limited stage: "您将使用" the price "元宝"
// "增加一次挑战", a close button and "购买", which closes it and sends PT_STAGE_INCR_TIMES for
// the stage. The price is the caller's (20 without one); the server charges and changes the
// counters. The caller puts it on the scene's top layer.
#include <memory>
#include <optional>

#include "src/legacy/Vip/KzBuyDialog.hpp"

class KzBuyCopyView : public KzBuyDialog {
public:
    static constexpr int DEFAULT_PRICE = 20;
    static std::shared_ptr<KzBuyCopyView> create(std::optional<int> price, int stage_id);

    int price_ = DEFAULT_PRICE;
    int stage_id_ = 0;

private:
    KzBuyCopyView(int price, int stage_id) : price_(price), stage_id_(stage_id) {}
};

// PT_STAGE_INCR_TIMES (uint stage id, uint 1).
void buy_copy(int stage_id);
