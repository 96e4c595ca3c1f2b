/*
 * Base behaviour of actions: stop() clears target_ but keeps originalTarget_, by which
 * ActionManager::removeAction finds the element; a failed cast in cloneFinite or reverseFinite
 * gives nullptr.
 */
#include "platform/engine/core/Action.hpp"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(double) {}

std::shared_ptr<TimedAction> TimedAction::cloneFinite() const {
    return std::dynamic_pointer_cast<TimedAction>(clone());
}

std::shared_ptr<TimedAction> TimedAction::reverseFinite() const {
    return std::dynamic_pointer_cast<TimedAction>(reverse());
}

}  // namespace engine
