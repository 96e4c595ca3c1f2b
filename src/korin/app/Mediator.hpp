#pragma once
// Serves one view: made by the mediator map when the view enters the stage, destroyed
// when it leaves. Listeners added through handle() go when the view leaves the stage.
#include <memory>
#include <optional>

#include "src/korin/EventProxy.hpp"

namespace korin {
namespace display {
class UIWidget;
}

class Mediator : public EventDispatcher {
public:
    std::weak_ptr<display::UIWidget> view;
    std::shared_ptr<EventProxy> eventProxy;

    void handle(const std::shared_ptr<EventDispatcher>& dispatcher, const std::string& event, const Listener& listener,
                const void* owner = nullptr, std::optional<double> priority = std::nullopt) {
        if (eventProxy) eventProxy->handle(dispatcher, event, listener, owner, priority);
    }
    virtual void onCreate() {}
    virtual void onDestroy() {}
};

}  // namespace korin
