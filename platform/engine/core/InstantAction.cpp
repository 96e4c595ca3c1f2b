/*
 * Runs actions that do their whole work in a single update. The base class turns the first step
 * after a start into update(1) and ignores later steps until startWithTarget arms it again. The
 * subclasses put their effect in update, where those acting on the node itself do nothing without
 * a target.
 */
#include "platform/engine/core/InstantAction.hpp"

#include "platform/engine/core/Node.hpp"

namespace engine {

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(double) {
    if (done_) return;
    // Set before update, so a callback that steps this action again does not run it twice.
    done_ = true;
    update(1);
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}
ActionPtr Show::clone() const {
    return create();
}
ActionPtr Show::reverse() const {
    return Hide::create();
}
void Show::update(double) {
    if (target_) target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}
ActionPtr Hide::clone() const {
    return create();
}
ActionPtr Hide::reverse() const {
    return Show::create();
}
void Hide::update(double) {
    if (target_) target_->setVisible(false);
}

std::shared_ptr<ToggleVisibility> ToggleVisibility::create() {
    return std::make_shared<ToggleVisibility>();
}
ActionPtr ToggleVisibility::clone() const {
    return create();
}
// Toggling undoes itself, so the reverse is another toggle.
ActionPtr ToggleVisibility::reverse() const {
    return create();
}
void ToggleVisibility::update(double) {
    if (target_) target_->setVisible(!target_->isVisible());
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::make_shared<RemoveSelf>(cleanup);
}
ActionPtr RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::update(double) {
    if (!target_) return;
    // Keep the node alive until its removal has finished; its last owner may be the
    // parent we are leaving.
    auto keep = target_->shared();
    // The clean-up may also stop and release this action, so nothing here reads a member after the
    // call.
    target_->removeFromParentAndCleanup(cleanup_);
}

std::shared_ptr<CallFunction> CallFunction::create(std::function<void()> fn) {
    auto a = std::make_shared<CallFunction>();
    a->fn_ = std::move(fn);
    return a;
}
std::shared_ptr<CallFunction> CallFunction::create(std::function<void(Node*)> fn) {
    auto a = std::make_shared<CallFunction>();
    a->fnWithNode_ = std::move(fn);
    return a;
}
ActionPtr CallFunction::clone() const {
    auto a = std::make_shared<CallFunction>();
    a->fn_ = fn_;
    a->fnWithNode_ = fnWithNode_;
    a->tag_ = tag_;
    return a;
}
// A call has no opposite, so the reverse makes the same call again, tag included.
ActionPtr CallFunction::reverse() const {
    return clone();
}
void CallFunction::update(double) {
    // Copies: the function may stop this very action and release it.
    if (fn_) {
        auto fn = fn_;
        fn();
    } else if (fnWithNode_) {
        auto fn = fnWithNode_;
        fn(target_);
    }
}

}  // namespace engine
