#pragma once
// Records registrations made on any dispatchers so that they can be removed together.
// It holds the dispatchers weakly: one that is gone by clean() is skipped.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/korin/EventDispatcher.hpp"

namespace korin {

class EventProxy : public Object {
public:
    ~EventProxy() override = default;

    // addEventListener on the dispatcher with the same arguments, recorded.
    void handle(const std::shared_ptr<EventDispatcher>& dispatcher, const std::string& event,
                const Listener& listener, const void* owner = nullptr,
                std::optional<double> priority = std::nullopt);
    // Removes every recorded registration in the order recorded, then forgets them.
    void clean();
    size_t size() const { return listeners_.size(); }

private:
    struct Registration {
        std::weak_ptr<EventDispatcher> dispatcher;
        std::string event;
        Listener listener;
        const void* owner;
    };
    std::vector<Registration> listeners_;
};

}  // namespace korin
