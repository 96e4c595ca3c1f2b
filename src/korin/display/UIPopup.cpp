/*
 * Shows windows on a full-size layer, each above a dimming mask of its own. show adds the mask and
 * the view, attaches the listeners and then opens the view; when the view leaves the stage, its
 * mask is queued and fades out from the next frame on. The listeners refer to popup, mask and view
 * weakly, so they keep none of them alive.
 */
#include "src/korin/display/UIPopup.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/Action.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/UIWindow.hpp"

namespace korin::display {

std::shared_ptr<UIPopup> UIPopup::create(const nlohmann::json& record) {
    return makeWidget<UIPopup>("UIPopup", record);
}

void UIPopup::construct(const nlohmann::json& rec) {
    UILayer::construct(rec);
    percentWidth = 100;
    percentHeight = 100;
}

void UIPopup::show(const std::shared_ptr<UIWindow>& view, const nlohmann::json& setupIn) {
    kzAssert(view != nullptr, "show: no view");
    const nlohmann::json setup = setupIn.is_object() ? setupIn : nlohmann::json::object();
    bool prevent = record::boolean(setup, "prevent", true);
    double alpha = record::number(setup, "alpha", 0.6);
    bool centre = record::boolean(setup, "center", true);
    // Any value except null and false switches this on, even 0 or an empty text.
    bool autoClose = setup.contains("autoClose") && !setup["autoClose"].is_null() &&
                     !(setup["autoClose"].is_boolean() && !setup["autoClose"].get<bool>());

    // With `prevent` false the mask takes no touches and has no touchable children, so hit testing
    // passes through it to what lies beneath.
    auto mask = makeWidget<UILayer>("UILayer", {{"percentWidth", 100},
                                                {"percentHeight", 100},
                                                {"touchChildren", false},
                                                {"touchEnabled", prevent},
                                                {"color", 0},
                                                {"colorType", 1},
                                                {"colorAlpha", alpha}});
    auto pos = setup.find("pos");
    // A position in the setup wins over centring; with neither, the view stays where it is.
    // Centring a view 400 wide in a popup 960 wide gives x = 280.
    if (pos != setup.end() && pos->is_object()) {
        view->setPosition(record::number(*pos, "x", 0), record::number(*pos, "y", 0));
    } else if (centre) {
        kzAssert(view->getWidth() > 0 && view->getHeight() > 0, "show: the view has no size to centre");
        view->setPosition((getWidth() - view->getWidth()) / 2, (getHeight() - view->getHeight()) / 2);
    }
    // The mask goes in first, so the view gets the higher drawing order and is also hit-tested
    // before it.
    addChild(mask);
    addChild(view);

    std::weak_ptr<UIPopup> weakSelf = std::static_pointer_cast<UIPopup>(self());
    std::weak_ptr<UILayer> weakMask = mask;
    // The listener sits behind a shared pointer because it must refer to itself to be removed.
    // That makes a cycle, which its last statement ends.
    auto leave = std::make_shared<Listener>();
    *leave = Listener([weakSelf, weakMask, leave, view = std::weak_ptr<UIWindow>(view)](const Event&) {
        if (auto v = view.lock()) v->removeEventListener(Event::REMOVED_FORM_STAGE, *leave);
        auto popup = weakSelf.lock();
        auto m = weakMask.lock();
        if (popup && m) popup->fadeMaskNextFrame(m);
        *leave = Listener();  // breaks the self-reference
    });
    view->addEventListener(Event::REMOVED_FORM_STAGE, *leave);

    if (autoClose) {
        auto locked = std::make_shared<bool>(true);
        auto click = std::make_shared<Listener>();
        *click = Listener([locked, click, weakMask, view = std::weak_ptr<UIWindow>(view)](const Event&) {
            // Clicks are ignored until the delayed action below clears the flag, so a tap straight
            // after opening does not close the view.
            if (*locked) return;
            if (auto m = weakMask.lock()) m->removeEventListener(TouchEvent::CLICK, *click);
            if (auto v = view.lock()) v->close();
        });
        mask->addEventListener(TouchEvent::CLICK, *click);
        // The mask owns the listener; the listener's self-reference ends with the mask's.
        mask->addEventListener(Event::REMOVED_FORM_STAGE,
                               Listener([click](const Event&) { *click = Listener(); }));
        runAction(Action::Sequence(
            {Action::DelayTime(AUTO_CLOSE_LOCK), Action::CallFunc([locked] { *locked = false; })}));
    }
    // Comes last, so that a view that closes while opening still finds the listeners that clear
    // its mask.
    view->open();
}

void UIPopup::fadeMaskNextFrame(const std::shared_ptr<UILayer>& mask) {
    // Masks queued within one frame share a callback: the first installs it, the others only join
    // the list.
    pendingFades_.push_back(mask);
    if (pendingFades_.size() > 1) return;  // the callback is already installed
    std::weak_ptr<UIPopup> weakSelf = std::static_pointer_cast<UIPopup>(self());
    scheduleUpdate([weakSelf](double) {
        auto popup = weakSelf.lock();
        if (!popup) return;
        // Unscheduled and emptied before any fade starts, so a mask queued during the loop counts
        // as the first again and installs a fresh callback.
        popup->unscheduleUpdate();
        auto masks = std::move(popup->pendingFades_);
        popup->pendingFades_.clear();
        for (auto& weak : masks) {
            auto m = weak.lock();
            // A mask may have been destroyed or stripped of its node while it waited.
            if (!m || !m->hasNode()) continue;
            m->runAction(Action::Sequence({Action::FadeOut(MASK_FADE), Action::Remove(m)}));
        }
    });
}

}  // namespace korin::display
