/*
 * Hands the command text to the context's command manager, stamped twice with one clock reading;
 * without a context or manager the command is dropped.
 */
#include "src/legacy/Battle/KzBattleLocalSender.hpp"

#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/LegacyCompat.hpp"

void KzBattleLocalSender::send_command(const std::string& text) {
    KzBattleCommandMng* commands = context_ ? context_->get_command_manager() : nullptr;
    if (!commands) return;
    const double now = os::millisecond();
    commands->push(now, now, text);
}
