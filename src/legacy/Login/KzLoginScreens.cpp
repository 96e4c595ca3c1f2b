#include "src/legacy/Login/KzLoginScreens.hpp"

#include "platform/engine/core/Director.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Network/KzNetHooks.hpp"

KzLoginScreens& KzLoginScreens::instance() {
    static KzLoginScreens screens;
    return screens;
}

void KzLoginScreens::open_alert(const std::string& text, int kind, std::function<void()> on_ok,
                                std::function<void()> on_cancel, const std::string& ok_label,
                                const std::string& cancel_label) {
    if (auto& slot = instance().alert) {
        slot(text, kind, std::move(on_ok), std::move(on_cancel), ok_label, cancel_label);
        return;
    }
    auto label = [](const std::string& s) {
        return s.empty() ? std::nullopt : std::optional<std::string>(s);
    };
    KzAlert::create(text, kind, std::move(on_ok), std::move(on_cancel), label(ok_label), label(cancel_label));
}

void KzLoginScreens::message(const std::string& text) {
    if (auto& slot = instance().show_message) return slot(text);
    KzNetHooks::show_message(text);
}

void KzLoginScreens::set_wait() {
    if (auto& slot = instance().wait) return slot(true);
    KzNetHooks::set_wait();
}

void KzLoginScreens::remove_wait() {
    if (auto& slot = instance().wait) return slot(false);
    KzNetHooks::remove_wait();
}

void KzLoginScreens::exit() {
    if (auto& slot = instance().exit_game) return slot();
    engine::Director::instance().end();
}
