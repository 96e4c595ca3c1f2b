/*
 * Turns letters into key codes and makes listeners as shared pointers, the form in which the
 * dispatcher keeps them.
 */
#include "platform/engine/core/InputListener.hpp"

namespace engine {

KeyCode letterKey(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return KeyCode::Other;
    // Needs A to Z to stay contiguous in KeyCode: 'C' becomes 'c', offset 2 from A, giving
    // KeyCode::C.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
}

std::shared_ptr<TouchListener> TouchListener::create() {
    return std::make_shared<TouchListener>();
}

std::shared_ptr<KeypadListener> KeypadListener::create() {
    return std::make_shared<KeypadListener>();
}

std::shared_ptr<CustomListener> CustomListener::create(std::string name,
                                                       std::function<void(EventCustom&)> fn) {
    return std::make_shared<CustomListener>(std::move(name), std::move(fn));
}

}  // namespace engine
