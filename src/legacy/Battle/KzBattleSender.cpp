/*
 * Turns a call into command text through the context's command manager and hands it to the virtual
 * send_command, where derived senders decide its route.
 */
#include "src/legacy/Battle/KzBattleSender.hpp"

#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzBattleSender::send(int64_t oid, const std::string& call_name, std::span<const std::string> args) {
    KzBattleCommandMng* commands = context_ ? context_->get_command_manager() : nullptr;
    // Without a context or a command manager the command is dropped silently.
    if (!commands) return;
    send_command(commands->pack(oid, call_name, args));
}

void KzBattleSender::send_command(const std::string&) {}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleSender", [] { return std::any{}; });
