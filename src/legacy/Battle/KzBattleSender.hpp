#pragma once
// A role's only way to act: a sender packs a decision into a command text and sends it.
// This base sends nothing; KzBattleLocalSender pushes straight into the field's command
// manager; KzBattleServerSender is the base of the network senders of lockstep modes.
#include <cstdint>
#include <string>
#include <vector>

class KzBattleContext;

class KzBattleSender {
public:
    explicit KzBattleSender(KzBattleContext* context) : context_(context) {}
    virtual ~KzBattleSender() = default;

    // Packs through the context's command manager, then send_command with the text.
    void send(int64_t oid, const std::string& call_name, const std::vector<std::string>& args = {});
    virtual void send_command(const std::string& text);

    KzBattleContext* context_;
    std::string name_ = "sender";
};
