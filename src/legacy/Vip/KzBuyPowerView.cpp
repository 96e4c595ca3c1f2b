/*
 * Builds the stamina dialog and puts it on the current scene. PRICE and POWER only fill the text:
 * the purchase packet is sent with nothing written to it, so changing them here changes only what
 * the player reads.
 */
#include "src/legacy/Vip/KzBuyPowerView.hpp"

#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

std::shared_ptr<KzBuyPowerView> KzBuyPowerView::create() {
    auto view = std::shared_ptr<KzBuyPowerView>(new KzBuyPowerView());
    view->name_ = "KzBuyPowerView";
    view->build("buy_power",
                {{"您将使用"},
                 {std::to_string(PRICE), true, true},
                 {"元宝", false, true},
                 {"增加"},
                 {std::to_string(POWER), true, true},
                 {"点体力值"}},
                [] {
                    if (auto vip = kz_vip_controller()) vip->buy_power();
                });
    return view;
}

void KzBuyPowerView::show() {
    // Without a scene nothing is added, and the dialog ends with the caller's last pointer.
    if (auto scene = kz_current_scene()) scene->add_child(self(), SHOW_LAYER_VIEW);
}

static KzModuleRegistrar registrar("legacy.Vip.KzBuyPowerView", [] { return std::any{}; });
