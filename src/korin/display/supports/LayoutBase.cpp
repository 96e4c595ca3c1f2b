/*
 * Holds what the concrete layouts share: finishing a placed child, inner layout first, and merging
 * relayout requests into one.
 */
#include "src/korin/display/supports/LayoutBase.hpp"

#include "src/korin/app/Korin.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

// The pending listener captures a raw `this`, so it must be removed before the layout goes away.
LayoutBase::~LayoutBase() {
    if (willUpdated && afterUpdate_ && Korin::exists())
        Korin::instance().removeEventListener(Event::AFTER_UPDATE, afterUpdate_);
}

bool LayoutBase::slaveOnStage() const {
    return slave && slave->getStage() != nullptr;
}

void LayoutBase::doChildLayout(UIWidget& child, bool recursion) {
    if (recursion) {
        if (auto* layer = dynamic_cast<UILayer*>(&child); layer && layer->layout)
            layer->layout->doLayout(recursion);
    }
    child.layoutComplete(recursion);
    if (!child.initialized) {
        // Set before the hooks run, so a relayout they trigger does not complete the child twice.
        child.initialized = true;
        child.runCreateComplete();
        child.dispatchEvent(Event::CREATION_COMPLETE);
    }
}

void LayoutBase::requestDeferredLayout() {
    if (willUpdated) return;
    willUpdated = true;
    afterUpdate_ = Listener([this](const Event&) {
        Korin::instance().removeEventListener(Event::AFTER_UPDATE, afterUpdate_);
        // Cleared before doLayout, so a change made during that pass can request another one.
        willUpdated = false;
        doLayout(true);
    });
    Korin::instance().addEventListener(Event::AFTER_UPDATE, afterUpdate_);
}

}  // namespace korin::display
