/*
 * Keeps the screens in a vector with the top at the back. The stack shares ownership of them, so a
 * detached screen lives on until it is popped. The parent is held weakly; once it is gone, pushes
 * and pops still change the stack but attach nothing.
 */
#include "src/legacy/Guild/KzViewStack.hpp"

#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzViewStack::push_view(const std::shared_ptr<KzNode>& view) {
    if (!view) return;
    auto parent = parent_.lock();
    // The screen below leaves the parent as it is (no cleanup): it comes back at the pop.
    if (auto top = top_view(); top && parent) parent->remove_child(top, false);
    if (parent) parent->add_child(view, SHOW_LAYER_VIEW);
    view_stack_t_.push_back(view);
}

std::shared_ptr<KzNode> KzViewStack::pop_view() {
    if (view_stack_t_.empty()) return nullptr;
    // This copy keeps the screen alive after it leaves the vector, for the detaching and for the
    // caller.
    auto gone = view_stack_t_.back();
    view_stack_t_.pop_back();
    gone->remove_from_parent();
    if (auto top = top_view())
        if (auto parent = parent_.lock()) parent->add_child(top, SHOW_LAYER_VIEW);
    return gone;
}

std::shared_ptr<KzNode> KzViewStack::top_view() const {
    return view_stack_t_.empty() ? nullptr : view_stack_t_.back();
}

void KzViewStack::remove_all_view() {
    // Going through pop_view attaches each lower screen briefly before its own removal.
    while (pop_view()) {
    }
    view_stack_t_.clear();
}

int KzViewStack::index_of(const KzNode* view) const {
    for (size_t i = 0; i < view_stack_t_.size(); ++i)
        if (view_stack_t_[i].get() == view) return static_cast<int>(i + 1);
    return 0;
}

static KzModuleRegistrar registrar("legacy.Guild.KzViewStack", [] { return std::any{}; });
