/*
 * Runs a window's opening and closing, each guarded by a flag that is set before the hook is
 * called, so a repeated call returns at once, even from inside the hook. The close button, when
 * there is one, leads to the same close() as a direct call.
 */
#include "src/korin/display/UIWindow.hpp"

#include "src/korin/Action.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/ui.hpp"

namespace korin::display {

std::shared_ptr<UIWindow> UIWindow::create(const nlohmann::json& record) {
    return makeWidget<UIWindow>("UIWindow", record);
}

void UIWindow::createComplete() {
    UILayer::createComplete();
    if (!closeButton) closeButton = ui::field(*this, "closeButton");
    if (closeButton) {
        // A shared pointer here would make a cycle: the window holds the button, whose listener
        // would hold the window.
        std::weak_ptr<UIWindow> weak = std::static_pointer_cast<UIWindow>(self());
        closeButton->addEventListener(TouchEvent::CLICK, Listener([weak](const Event&) {
                                          if (auto w = weak.lock()) w->closeButtonOnClick();
                                      }),
                                      this);
    }
}

void UIWindow::open() {
    if (opening) return;
    opening = true;
    executeOpen();
}

void UIWindow::openWithScale() {
    setScaleX(0);
    setScaleY(0);
    runAction(Action::Sequence({Action::ScaleTo(0.1, 1.2), Action::ScaleTo(0.1, 1)}));
}

void UIWindow::close() {
    if (closing) return;
    closing = true;
    executeClose();
}

void UIWindow::closeWithScale() {
    // The window is scaled to zero and hidden before the delay, and is removed only as the last
    // step.
    auto seq = Action::Sequence({Action::ScaleTo(0.1, 0.1), Action::ScaleTo(0.05, 0), Action::Hide(),
                                 Action::DelayTime(0.15), Action::Remove(self())});
    runAction(Action::EaseBackIn(seq));
}

}  // namespace korin::display
