/*
 * Creates a mediator when a view of a bound class enters the stage and tears it down when the view
 * leaves. Two stage listeners drive this, taking the view from the event's first argument. Live
 * mediators are keyed by view address.
 */
#include "src/korin/app/MediatorMap.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/app/Mediator.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/ui.hpp"

namespace korin {

using display::UIWidget;

MediatorMap::MediatorMap(const std::shared_ptr<display::Stage>& stage) : stage_(stage) {
    // The listeners hold a raw this, so the destructor must take them off the stage.
    added_ = Listener([this](const Event& e) {
        if (auto* w = e.tryArg<std::shared_ptr<UIWidget>>(0)) entered(*w);
    });
    removed_ = Listener([this](const Event& e) {
        if (auto* w = e.tryArg<std::shared_ptr<UIWidget>>(0)) left(*w);
    });
    stage->addEventListener(Event::ADDED_TO_STAGE, added_);
    stage->addEventListener(Event::REMOVED_FORM_STAGE, removed_);
}

MediatorMap::~MediatorMap() {
    if (auto stage = stage_.lock()) {
        stage->removeEventListener(Event::ADDED_TO_STAGE, added_);
        stage->removeEventListener(Event::REMOVED_FORM_STAGE, removed_);
    }
}

void MediatorMap::bind(const ClassRecord* mediatorClass, const ClassRecord* viewClass) {
    kzAssert(mediatorClass != nullptr, "");
    kzAssert(viewClass != nullptr, "");
    // Binding a view class again replaces its mediator for views that enter later.
    _classes[viewClass] = mediatorClass;
}

std::shared_ptr<Mediator> MediatorMap::mediatorOf(const UIWidget* view) const {
    auto it = _instances.find(view);
    return it == _instances.end() ? nullptr : it->second;
}

void MediatorMap::entered(const std::shared_ptr<UIWidget>& view) {
    auto it = _classes.find(view->classRecord());  // the exact class only
    if (it == _classes.end()) return;
    const ClassRecord* mediatorClass = it->second;
    if (view->initialized) {
        make(view, mediatorClass);
        return;
    }
    // An uninitialized view gets its mediator at CREATION_COMPLETE. The listener holds itself
    // through once so that it can remove itself, and the final reset breaks that cycle.
    auto once = std::make_shared<Listener>();
    std::weak_ptr<UIWidget> weak = view;
    *once = Listener([this, once, weak, mediatorClass](const Event&) {
        auto v = weak.lock();
        if (v) v->removeEventListener(Event::CREATION_COMPLETE, *once);
        // The view may have left the stage before its creation finished; then no mediator is made.
        if (v && v->getStage()) make(v, mediatorClass);
        *once = Listener();
    });
    view->addEventListener(Event::CREATION_COMPLETE, *once);
}

void MediatorMap::make(const std::shared_ptr<UIWidget>& view, const ClassRecord* mediatorClass) {
    auto mediator = std::dynamic_pointer_cast<Mediator>(mediatorClass->newInstance());
    kzAssert(mediator != nullptr, "'" + mediatorClass->classname() + "' is not a mediator class");
    display::ui::bindEvent(*view, *mediator);
    _instances[view.get()] = mediator;
    mediator->view = view;
    // The proxy must exist before onCreate(), because handle() does nothing without one.
    mediator->eventProxy = std::make_shared<EventProxy>();
    mediator->onCreate();
}

void MediatorMap::left(const std::shared_ptr<UIWidget>& view) {
    auto it = _instances.find(view.get());
    if (it == _instances.end()) return;
    // The local reference keeps the mediator alive through onDestroy(), when mediatorOf() no
    // longer finds it.
    auto mediator = it->second;
    _instances.erase(it);
    display::ui::unbindEvent(*view, *mediator);
    if (mediator->eventProxy) mediator->eventProxy->clean();
    mediator->onDestroy();
}

}  // namespace korin
