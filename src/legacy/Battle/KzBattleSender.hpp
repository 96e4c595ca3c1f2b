#pragma once
// A role's only way to act: a sender packs a decision into a command text and sends it.
// This base sends nothing; KzBattleLocalSender pushes straight into the field's command
// manager; KzBattleServerSender is the base of the network senders of lockstep modes.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class KzBattleContext;

class KzBattleSender {
public:
    explicit KzBattleSender(KzBattleContext* context) : context_(context) {}
    virtual ~KzBattleSender() = default;

    // Packs through the context's command manager, then send_command with the text.
    void send(int64_t oid, const std::string& call_name, std::span<const std::string> args);
    void send(int64_t oid, const std::string& call_name, std::initializer_list<std::string> args = {}) {
        send(oid, call_name, std::span<const std::string>(args.begin(), args.size()));
    }
    void send(int64_t oid, const std::string& call_name, const std::vector<std::string>& args) {
        send(oid, call_name, std::span<const std::string>(args));
    }
    virtual void send_command(const std::string& text);

    KzBattleContext* context_;
    std::string name_ = "sender";
};
