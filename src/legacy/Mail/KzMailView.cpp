/*
 * Hosts a single mail page that system_view builds on first request, adds as a child and keeps for
 * later calls.
 */
#include "src/legacy/Mail/KzMailView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Mail/KzMailSystemView.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzMailView::KzMailView() {
    core_ = engine::Node::create();
    name_ = "KzMailView";
}

std::shared_ptr<KzMailSystemView> KzMailView::system_view() {
    if (!system_view_) {
        system_view_ = std::make_shared<KzMailSystemView>();
        add_child(system_view_);
    }
    // Set on every call, since a page kept from earlier may have been hidden meanwhile.
    system_view_->set_visible(true);
    return system_view_;
}

namespace {
const KzModuleRegistrar reg("legacy.Mail.KzMailView", [] { return std::any{}; });
}
