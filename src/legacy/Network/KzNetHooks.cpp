/*
 * Holds the one shared set of hook slots, built on first use, and opens the alert either through
 * its filled slot or as a KzAlert dialog.
 */
#include "src/legacy/Network/KzNetHooks.hpp"

#include "src/legacy/Misc/KzAlert.hpp"

KzNetHooks& KzNetHooks::instance() {
    static KzNetHooks hooks;
    return hooks;
}

void KzNetHooks::open_alert(const std::string& text, const std::string& ok_label, std::function<void()> on_ok,
                            std::function<void()> on_cancel) {
    if (auto& alert = instance().alert_ok_cancel) {
        alert(text, ok_label, std::move(on_ok), std::move(on_cancel));
        return;
    }
    KzAlert::create(text, ALERT_OKCANCEL, std::move(on_ok), std::move(on_cancel), ok_label);
}
