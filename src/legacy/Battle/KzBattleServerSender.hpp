#pragma once
// Base of the network senders of the lockstep modes, which send the text to the server
// with the local timestamp; by itself it sends nothing.
#include "src/legacy/Battle/KzBattleSender.hpp"

class KzBattleServerSender : public KzBattleSender {
public:
    explicit KzBattleServerSender(KzBattleContext* context) : KzBattleSender(context) {
        name_ = "server_sender";
    }
    void send_command(const std::string& text) override;
};
