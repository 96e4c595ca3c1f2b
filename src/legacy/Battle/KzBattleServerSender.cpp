/*
 * Gives network senders a default that sends nothing until overridden.
 */
#include "src/legacy/Battle/KzBattleServerSender.hpp"

void KzBattleServerSender::send_command(const std::string&) {}
