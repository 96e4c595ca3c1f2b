#pragma once
// The purchase dialog of one more challenge at a limited stage: "您将使用" the price "元宝"
// "增加一次挑战", a close button and "购买", which closes it and sends PT_STAGE_INCR_TIMES for
// the stage. The server charges and changes the counters.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;

class KzBuyCopyView : public KzLayer {
public:
    static std::shared_ptr<KzBuyCopyView> create(int price, int stage_id);

    int price_ = 0;
    int stage_id_ = 0;
    std::shared_ptr<KzButton> buy_btn_, close_btn_;

private:
    KzBuyCopyView(int price, int stage_id) : price_(price), stage_id_(stage_id) {}
    void build();
};

// PT_STAGE_INCR_TIMES (uint stage id, uint 1).
void buy_copy(int stage_id);
