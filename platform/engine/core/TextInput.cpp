/*
 * Routes typed text to one receiver, held weakly, so attaching does not keep it alive and input
 * without a live receiver is dropped.
 */
#include "platform/engine/core/TextInput.hpp"

namespace engine {

bool TextInputDispatcher::attach(const std::shared_ptr<TextInputReceiver>& receiver) {
    if (!receiver) return false;
    auto cur = receiver_.lock();
    if (cur == receiver) return false;
    // Switched before either callback, so current() already gives the new receiver when the old
    // one hears of its detachment.
    receiver_ = receiver;
    if (cur) cur->didDetachWithIME();
    receiver->didAttachWithIME();
    return true;
}

void TextInputDispatcher::detach(const TextInputReceiver* receiver) {
    auto cur = receiver_.lock();
    if (!cur || cur.get() != receiver) return;
    receiver_.reset();
    cur->didDetachWithIME();
}

void TextInputDispatcher::detachAll() {
    auto cur = receiver_.lock();
    receiver_.reset();
    if (cur) cur->didDetachWithIME();
}

void TextInputDispatcher::insertText(const std::string& text) {
    if (auto cur = receiver_.lock()) cur->insertText(text);
}

void TextInputDispatcher::deleteBackward() {
    if (auto cur = receiver_.lock()) cur->deleteBackward();
}

}  // namespace engine
