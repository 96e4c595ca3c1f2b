/*
 * Makes the social window on demand, switches its tab and lets go of it on closing; the controller
 * is filed as a session member during static initialisation.
 */
#include "src/legacy/Interaction/KzInteractionController.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Interaction/KzInteractionView.hpp"
#include "src/legacy/Misc/KzTagBar.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"

std::shared_ptr<KzInteractionController> kz_interaction_controller() {
    return KzSession::get<KzInteractionController>(KzInteractionController::MEMBER);
}

void KzInteractionController::open_view(const Tab& tab) {
    if (!view_) {
        view_ = std::make_shared<KzInteractionView>([] {
            // If SYS_FRIEND does not resolve, the feature counts as closed.
            const auto sys = KzIdConst::resolve("SYS_FRIEND");
            return sys && kz_check_open(*sys);
        });
        view_->show();
    }
    if (const int* number = std::get_if<int>(&tab))
        view_->tag_bar_->set_select(*number);
    else
        view_->tag_bar_->set_select(std::get<std::string>(tab));
}

void KzInteractionController::close_view() {
    // view_ is emptied before close runs, so code reached from the closing finds no window here,
    // while the local pointer keeps the window alive until close returns.
    auto view = std::move(view_);
    view_.reset();
    if (view) view->close();
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzInteractionController>(KzInteractionController::MEMBER);
    return true;
}();
const KzModuleRegistrar reg("legacy.Interaction.KzInteractionController", [] { return std::any{}; });
}  // namespace
