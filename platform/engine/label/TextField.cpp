/*
 * A one-line text input built from a child label that shows either the typed text or the
 * placeholder. A touch inside the box attaches the field to the Director's text input and one
 * outside detaches it; typed characters then arrive through insertText() and deleteBackward().
 * Changes to text, font, colour or size end in refresh(), which updates the label and derives the
 * field's own size from it. Detaching runs the registered listeners.
 */
#include "platform/engine/label/TextField.hpp"

#include <algorithm>

#include "platform/engine/core/Director.hpp"

namespace engine {

TextField::TextField() {
    label_ = FontLabel::create("", "Arial", 12);
    // With the anchor at the corner, the x that refresh() sets is the text's left edge.
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(0, 0);
    addChild(label_);
    setCascadeOpacityEnabled(true);
}

TextField::~TextField() = default;

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const Size& dimensions,
                                             TextAlignH alignment, const std::string& fontName,
                                             double fontSize) {
    auto f = std::make_shared<TextField>();
    f->placeholder_ = placeholder;
    f->label_->setFontName(fontName);
    f->label_->setFontSize(fontSize);
    f->dimensions_ = dimensions;
    f->alignment_ = alignment;
    f->refresh();
    f->setTouchEnabled(true);
    return f;
}

// Returns null while no shared pointer owns the field, and attachWithIME() then reports false.
std::shared_ptr<TextInputReceiver> TextField::receiverHandle() {
    auto self = shared();
    if (!self) return nullptr;
    // Shares ownership with the node, so the dispatcher's weak link dies with the field.
    return std::shared_ptr<TextInputReceiver>(self, static_cast<TextInputReceiver*>(this));
}

bool TextField::attachWithIME() {
    auto handle = receiverHandle();
    if (!handle) return false;
    return Director::instance().getTextInput().attach(handle);
}

bool TextField::detachWithIME() {
    if (!isAttachedWithIME()) return false;
    Director::instance().getTextInput().detach(this);
    return true;
}

bool TextField::isAttachedWithIME() const {
    auto cur = Director::instance().getTextInput().current();
    // Both sides are compared as TextInputReceiver pointers, because that base may lie at another
    // address than the field itself.
    return cur && cur.get() == static_cast<const TextInputReceiver*>(this);
}

void TextField::didAttachWithIME() {
    attached_ = true;
}

void TextField::didDetachWithIME() {
    // The flag is cleared before the listeners run, so a second call, even one made from a
    // listener, does not raise the event again.
    if (!attached_) return;
    attached_ = false;
    // A listener may remove itself (or others) while the event runs.
    auto listeners = detachedListeners_;
    for (auto& [id, fn] : listeners) {
        // The loop walks the copy but checks the live list, so a listener removed by an earlier
        // one in this round is skipped, and one added during the round waits for the next detach.
        const bool stillThere = std::any_of(detachedListeners_.begin(), detachedListeners_.end(),
                                            [id = id](const auto& l) { return l.first == id; });
        if (stillThere && fn) fn();
    }
}

// Takes the characters before the first line feed, as far as the limit allows; the line feed
// itself ends the input and what follows it is dropped. With a limit of 5 and "abc" held, typing
// "defg\nh" has room for 2, leaves "abcde" and detaches.
void TextField::insertText(const std::string& typed) {
    const size_t newline = typed.find('\n');
    const std::string run = typed.substr(0, newline);
    if (!run.empty()) {
        auto chars = splitUtf8(run);
        size_t room = chars.size();
        // The held text can already exceed the limit, through setString() or a lowered limit; the
        // room is then 0 instead of negative.
        if (maxLength_ > 0) room = size_t(std::max(0, maxLength_ - getCharCount()));
        for (size_t i = 0; i < std::min(room, chars.size()); ++i) text_ += chars[i];
        refresh();
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    auto chars = splitUtf8(text_);
    // Cuts a whole UTF-8 character, not a byte: a three-byte Chinese character goes in one step.
    text_.resize(text_.size() - chars.back().size());
    refresh();
}

void TextField::setString(const std::string& text) {
    // The length limit is not applied here; it counts only for typed text.
    text_ = text;
    refresh();
}

int TextField::getCharCount() const {
    return int(splitUtf8(text_).size());
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(const Color3& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setMaxLength(int characters) {
    // 0 means no limit, and negative values become 0. Text already held is not shortened.
    maxLength_ = std::max(0, characters);
}

void TextField::setFontName(const std::string& name) {
    label_->setFontName(name);
    refresh();
}

void TextField::setFontSize(double size) {
    label_->setFontSize(size);
    refresh();
}

void TextField::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    refresh();
}

void TextField::setHorizontalAlignment(TextAlignH alignment) {
    alignment_ = alignment;
    refresh();
}

TextField::ListenerId TextField::addKeyboardDetachedListener(std::function<void()> listener) {
    // Ids are never reused by the field, so an old id cannot remove a later listener.
    const ListenerId id = nextListenerId_++;
    detachedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void TextField::removeKeyboardDetachedListener(ListenerId id) {
    std::erase_if(detachedListeners_, [id](const auto& l) { return l.first == id; });
}

void TextField::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    auto& dispatcher = Director::instance().getEventDispatcher();
    if (!enabled) {
        if (touchListener_) dispatcher.removeEventListener(touchListener_.get());
        touchListener_.reset();
        return;
    }
    // A listener held here is already registered; enabling twice must not add another.
    if (touchListener_) return;
    touchListener_ = TouchListener::create();
    touchListener_->setSwallowTouches(false);
    // Every touch that begins outside the box reaches detachWithIME(), which does nothing unless
    // this field is the attached one.
    touchListener_->onTouchBegan = [this](const Touch& touch) {
        if (hitTest(touch.getLocation()))
            attachWithIME();
        else
            detachWithIME();
        return false;
    };
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener_, this);
}

bool TextField::hitTest(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    // The box is the size set by refresh(), so text running past the right edge is not touchable:
    // in a field 100 wide with a text of 140, a touch at x 120 misses.
    const Size& size = Node::getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

void TextField::setColor(const Color3& color) {
    Node::setColor(color);
    // Kept apart from the label's colour, which is the placeholder's while the text is empty.
    textColor_ = color;
    refresh();
}

void TextField::onExit() {
    // A field that is off screen must not go on taking keystrokes.
    detachWithIME();
    Node::onExit();
}

void TextField::refresh() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : textColor_);
    // One line whatever the width: the label is never wrapped, only its height is the field's.
    // A text that fits is placed by the alignment; a longer one starts at the left edge and
    // runs past the right one.
    label_->setDimensions(Size(0, dimensions_.height));
    // Read only after the string and dimensions are set, since the label measures itself in those
    // calls.
    const Size text = label_->getContentSize();
    const double width = dimensions_.width > 0 ? dimensions_.width : text.width;
    // For a width of 200 and a text of 80 the room is 120: centred text starts at 60,
    // right-aligned at 120. A text of 240 gives -40, and x stays 0.
    const double room = width - text.width;
    double x = 0;
    if (room > 0 && alignment_ == TextAlignH::CENTER) x = room / 2;
    if (room > 0 && alignment_ == TextAlignH::RIGHT) x = room;
    label_->setPosition(x, 0);
    // Without a set width the field is as wide as the shown text, so it changes size with typing.
    setContentSize(Size(width, text.height));
}

}  // namespace engine
