#pragma once
// The stamina purchase dialog: "您将使用 10 元宝增加 20 点体力值", a close button and "购买",
// which closes it and sends PT_BUY_POWER. Nothing is tested locally; the new stamina comes
// back as the own character's POWER attribute. It goes on the scene's window layer.
#include <memory>

#include "src/legacy/Vip/KzBuyDialog.hpp"

class KzBuyPowerView : public KzBuyDialog {
public:
    static constexpr int PRICE = 10, POWER = 20;
    static std::shared_ptr<KzBuyPowerView> create();
    // Puts the dialog on the current scene's window layer.
    void show();

private:
    KzBuyPowerView() = default;
};
