#pragma once
// Pushes each command straight into the field's command manager, with the current game
// time (os::millisecond) as both server and local timestamp.
#include "src/legacy/Battle/KzBattleSender.hpp"

class KzBattleLocalSender : public KzBattleSender {
public:
    explicit KzBattleLocalSender(KzBattleContext* context) : KzBattleSender(context) {
        name_ = "local_sender";
    }
    void send_command(const std::string& text) override;
};
