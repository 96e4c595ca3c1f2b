#pragma once
// A one-line text field: a system-font label showing the typed text, or the placeholder
// (in the placeholder colour) while nothing is typed. The field's colour is the typed
// text's colour.
//
// Keyboard. attachWithIME makes the field the receiver of typed text through the
// director's text input (on a phone that opens the on-screen keyboard; on the desktop the
// physical keyboard types into it); detachWithIME lets it go. Whenever the field loses the
// keyboard, by detachWithIME, by another field attaching, by the return key or by leaving
// the running scene, its keyboard-detached listeners run.
//
// Typed text. A typed run is appended up to the length limit, counted in characters
// (UTF-8), 0 meaning no limit; the part beyond the limit is dropped. A line feed in a run
// is the return key: the text before it is kept and the keyboard detaches. deleteBackward
// removes the last character. setString replaces the text as given (the limit governs
// typing only).
//
// Touch. While its own touch handling is on (the default) a touch that begins inside the
// field attaches the keyboard and one that begins outside detaches it; the field never
// claims the touch, so the widgets around it still get it.
//
// Size. A dimension of 0 takes the size of the shown text on that axis. The text stays on one
// line: a text wider than the field is not wrapped but runs past its right edge (a scroll view
// around the field shows the part that fits).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/TextInput.hpp"
#include "platform/engine/label/FontLabel.hpp"

namespace engine {

class TextField : public Node, public TextInputReceiver {
public:
    using ListenerId = int;

    static std::shared_ptr<TextField> create(const std::string& placeholder, const Size& dimensions,
                                             TextAlignH alignment, const std::string& fontName,
                                             double fontSize);
    static std::shared_ptr<TextField> create(const std::string& placeholder, const std::string& fontName,
                                             double fontSize) {
        return create(placeholder, Size(), TextAlignH::LEFT, fontName, fontSize);
    }
    TextField();
    ~TextField() override;

    // false when the field already has the keyboard (or is not held by a shared_ptr).
    bool attachWithIME();
    // false when the field did not have the keyboard.
    bool detachWithIME();
    bool isAttachedWithIME() const;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getCharCount() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color3& color);
    const Color3& getPlaceHolderColor() const { return placeholderColor_; }
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(double size);
    double getFontSize() const { return label_->getFontSize(); }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignH alignment);

    ListenerId addKeyboardDetachedListener(std::function<void()> listener);
    void removeKeyboardDetachedListener(ListenerId id);

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Whether a world point lies inside the field's rectangle (edges included).
    bool hitTest(const Vec2& worldPoint) const;

    // The label that shows the text or the placeholder (a renderer draws it as a child).
    const std::shared_ptr<FontLabel>& getLabel() const { return label_; }

    // TextInputReceiver
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;

    void setColor(const Color3& color) override;
    void onExit() override;

private:
    void refresh();
    std::shared_ptr<TextInputReceiver> receiverHandle();

    std::shared_ptr<FontLabel> label_;
    Size dimensions_;
    TextAlignH alignment_ = TextAlignH::LEFT;
    std::string text_;
    std::string placeholder_;
    Color3 textColor_;
    Color3 placeholderColor_{127, 127, 127};
    int maxLength_ = 0;
    bool attached_ = false;
    bool touchEnabled_ = false;
    std::shared_ptr<TouchListener> touchListener_;
    std::vector<std::pair<ListenerId, std::function<void()>>> detachedListeners_;
    ListenerId nextListenerId_ = 1;
};

}  // namespace engine
