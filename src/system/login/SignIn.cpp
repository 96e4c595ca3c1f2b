/*
 * Fills the bar, ends the re-fitting and queues the game layer's start through the mediator, which
 * drops it if destroyed before the next tick.
 */
#include "src/system/login/SignIn.hpp"

#include "src/system/login/GameLayerStart.hpp"
#include "src/system/login/UpdateMediator.hpp"

namespace korin {

void SignIn::start() {
    UpdateMediator* mediator = UpdateMediator::of(*this);
    mediator->setLoadingText("正在加载数据...");
    mediator->screen().stopProgress();
    mediator->screen().setProgress(100);
    mediator->stopRefit();
    mediator->callLater([] { GameLayerStart::run(); });
    // Nothing listens for the launcher's completion.
    complete();
}

}  // namespace korin
