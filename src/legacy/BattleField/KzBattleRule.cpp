/*
 * Keeps a table of rule makers by class name and turns a field's list of names into running rules.
 * Each rule gets its context, then init, which routes the field's events to virtual methods that
 * derived rules override. The handlers capture the bare rule pointer, so destroy must end the
 * delegates before the rule goes.
 */
#include "src/legacy/BattleField/KzBattleRule.hpp"

#include <map>

#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"

namespace {

// Built on first use: rule classes file themselves from static initialisers in other source files,
// whose order against this one is not fixed.
std::map<std::string, KzBattleRule::Maker>& makers() {
    static std::map<std::string, KzBattleRule::Maker> m;
    return m;
}

const KzModuleRegistrar reg("legacy.BattleField.KzBattleRule", [] { return std::any{}; });

}  // namespace

void KzBattleRule::file_rule(const std::string& name, Maker maker) {
    // Filing a name again replaces its earlier maker.
    makers()[name] = std::move(maker);
}

std::shared_ptr<KzBattleRule> KzBattleRule::make(const std::string& name) {
    auto it = makers().find(name);
    return it == makers().end() ? nullptr : it->second();
}

KzBattleRule::~KzBattleRule() = default;

void KzBattleRule::init() {
    namespace E = KzBattleFieldEvent;
    ctx_delegate_ = std::make_unique<ListenerDelegate>(context_);
    ctx_delegate_->add_listener(
        E::LOAD_ASSET, KzHandler([this](KzEventDispatcher* t, const KzArgs& v) { load_asset(t, v); }));
    ctx_delegate_->add_listener(E::ON_CREATE_PLAYER, KzHandler([this](KzEventDispatcher*, const KzArgs& v) {
                                    // The test covers the argument, not the role in it: a null
                                    // role would still reach the override.
                                    if (const auto* role = kz_arg<std::shared_ptr<KzBattleRole>>(v, 0))
                                        on_create_player(*role);
                                }));
    ctx_delegate_->add_listener(E::ROOM_END,
                                KzHandler([this](KzEventDispatcher*, const KzArgs&) { room_end(); }));
    ctx_delegate_->add_listener(E::PAUSE_AI,
                                KzHandler([this](KzEventDispatcher*, const KzArgs&) { pause_ai(); }));
    ctx_delegate_->add_listener(E::RESUME_AI,
                                KzHandler([this](KzEventDispatcher*, const KzArgs&) { resume_ai(); }));
    // No listener is added here; the delegate's target is null when there is no context or no
    // socket.
    skt_delegate_ = std::make_unique<ListenerDelegate>(context_ ? context_->socket_.get() : nullptr);
}

void KzBattleRule::destroy() {
    if (destroyed_rule_) return;
    destroyed_rule_ = true;
    if (ctx_delegate_) ctx_delegate_->destroy();
    if (skt_delegate_) skt_delegate_->destroy();
    KzEventDispatcher::destroy();
}

std::vector<std::shared_ptr<KzBattleRule>> kz_make_battle_rules(KzBattleField& field,
                                                                const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<KzBattleRule>> rules;
    for (const auto& name : names) {
        auto rule = KzBattleRule::make(name);
        if (!rule) {
            Log::writeline("[ERR] no battle rule ", name);
            // Skipping shifts later rules down: for names A, X, B with X unfiled, the result is A,
            // B.
            continue;
        }
        rule->set_context(&field);
        rule->init();
        rules.push_back(std::move(rule));
    }
    return rules;
}
