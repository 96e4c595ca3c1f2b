/*
 * Each operation of the launch screen looks its widget up by name when it is called, so a layout
 * without that widget makes the call do nothing or return a default. A bar movement is an engine
 * action remembered in barMove_, and every new value or movement stops the remembered one first. A
 * failure puts its text in the loading row, stores the two choices in members and shows the
 * failure row; the button listeners, added at the first failure, read those members at click time.
 */
#include "src/system/login/UpdateUI.hpp"

#include "platform/engine/core/ChangeTo.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/UIButton.hpp"
#include "src/korin/display/UIProgress.hpp"
#include "src/korin/display/UITextField.hpp"
#include "src/korin/display/ui.hpp"

namespace korin {

using display::ui::field;

void UpdateUI::registerClass() {
    static bool done = false;
    if (done) return;
    done = true;
    display::ui::class_<UpdateUI>("UpdateUI", "UILayer");
}

// Casting const away lets getProgress() share this lookup with the methods that change the bar.
std::shared_ptr<display::UIProgress> UpdateUI::bar() const {
    return field<display::UIProgress>(const_cast<UpdateUI&>(*this), "progress");
}

void UpdateUI::setProgress(double percent) {
    // A set value supersedes a movement still under way (the check's move to 20 may still
    // run when a fast download reports).
    stopProgress();
    if (auto b = bar()) b->setPercent(percent);
}

double UpdateUI::getProgress() const {
    auto b = bar();
    return b ? b->getPercent() : 0;
}

void UpdateUI::changeProgressTo(double percent, double seconds) {
    auto b = bar();
    // Without an engine node to run the action the request is dropped; the bar does not jump to
    // the target.
    if (!b || !b->cobj()) return;
    // Stopping comes before barMove_ is overwritten; otherwise two actions would drive the bar and
    // the older could no longer be stopped.
    stopProgress();
    barMove_ = b->cobj()->runAction(ChangeTo::create(seconds, percent));
}

void UpdateUI::stopProgress() {
    auto b = bar();
    if (barMove_ && b && b->cobj()) b->cobj()->stopAction(barMove_.get());
    // Forgotten even when the bar is gone, so a later stop does not act on an old action.
    barMove_.reset();
}

void UpdateUI::setLoadingText(const std::string& text) {
    if (auto t = field<display::UITextField>(*this, "loadingTxt")) t->setText(text);
}

std::string UpdateUI::loadingText() {
    auto t = field<display::UITextField>(*this, "loadingTxt");
    return t ? t->getText() : "";
}

void UpdateUI::refitLoadingRow() {
    if (auto row = field<display::UILayer>(*this, "loadingLayer")) row->adaptToContentSize(true);
}

void UpdateUI::listenOnce() {
    if (listening_) return;
    listening_ = true;
    // Takes a pointer to the member, not the function in it, so a listener added once runs the
    // choice of the latest failure.
    auto hook = [this](const char* name, std::function<void()> UpdateUI::*choice) {
        auto button = field(*this, name);
        if (!button) return;
        // Lets the listener notice that the layer is gone before it uses `this`, without keeping
        // the layer alive.
        std::weak_ptr<Object> weak = weak_from_this();
        button->addEventListener(display::TouchEvent::CLICK, Listener([this, weak, choice](const Event&) {
                                     if (!weak.lock()) return;
                                     // Run from a copy, because the choice may itself call
                                     // showFailure() and replace the member. Hiding comes first so
                                     // that a notice shown by the choice stays visible.
                                     auto fn = this->*choice;
                                     hideFailure();
                                     if (fn) fn();
                                 }));
    };
    hook("retryButton", &UpdateUI::retry_);
    hook("goOnButton", &UpdateUI::goOn_);
}

void UpdateUI::showFailure(const std::string& text, std::function<void()> retry, std::function<void()> goOn) {
    listenOnce();
    retry_ = std::move(retry);
    goOn_ = std::move(goOn);
    setLoadingText(text);
    if (auto row = field<display::UILayer>(*this, "failLayer")) {
        row->setVisible(true);
        // Sized to its buttons, so that its alignment centres them.
        row->adaptToContentSize(true);
    }
}

void UpdateUI::hideFailure() {
    if (auto row = field(*this, "failLayer")) row->setVisible(false);
}

bool UpdateUI::failureShown() {
    auto row = field(*this, "failLayer");
    return row && row->getVisible();
}

}  // namespace korin
