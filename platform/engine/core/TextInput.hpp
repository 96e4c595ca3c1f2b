#pragma once
// Typed text. A text-input node implements TextInputReceiver and attaches itself when
// it takes the keyboard; typed text and deletions go to the attached receiver only.
// Attaching another receiver detaches the previous one.
#include <memory>
#include <string>

namespace engine {

class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    // UTF-8 text as typed (one character or a pasted run); "\n" is the return key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}
};

class TextInputDispatcher {
public:
    // Answers false (nothing changes) for a receiver that is already attached.
    bool attach(const std::shared_ptr<TextInputReceiver>& receiver);
    // Detaches when that receiver is the attached one.
    void detach(const TextInputReceiver* receiver);
    void detachAll();
    // nullptr when nothing is attached (or the receiver has gone).
    std::shared_ptr<TextInputReceiver> current() const { return receiver_.lock(); }
    // The on-screen keyboard is open while a receiver is attached.
    bool isKeyboardOpen() const { return current() != nullptr; }

    void insertText(const std::string& text);
    void deleteBackward();

private:
    std::weak_ptr<TextInputReceiver> receiver_;
};

}  // namespace engine
