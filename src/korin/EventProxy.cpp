#include "src/korin/EventProxy.hpp"

namespace korin {

void EventProxy::handle(const std::shared_ptr<EventDispatcher>& dispatcher, const std::string& event,
                        const Listener& listener, const void* owner, std::optional<double> priority) {
    dispatcher->addEventListener(event, listener, owner, priority);
    listeners_.push_back(Registration{dispatcher, event, listener, owner});
}

void EventProxy::clean() {
    std::vector<Registration> recorded;
    recorded.swap(listeners_);
    for (const Registration& r : recorded) {
        if (auto d = r.dispatcher.lock()) d->removeEventListener(r.event, r.listener, r.owner);
    }
}

}  // namespace korin
