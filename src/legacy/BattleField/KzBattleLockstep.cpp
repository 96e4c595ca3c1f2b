/*
 * Passes the player's commands to the server and holds a room's first wave until the server's
 * start arrives. start listens and reports ready; on_ready reads the start, puts a new server
 * driver on the timeline and begins the game. Both classes work through the field's socket_,
 * without which commands are dropped and the ready step completes at once.
 */
#include "src/legacy/BattleField/KzBattleLockstep.hpp"

#include <memory>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Network/KzNetwork.hpp"

void KzBattleLockstepSender::send_command(const std::string& text) {
    auto* field = dynamic_cast<KzBattleField*>(context_);
    if (!field || !field->socket_) return;
    korin::Packet packet(PT_BATTLE_CMD);
    packet.writeString(text);
    packet.writeUint(0);
    // The 64-bit count is cut to its low 32 bits, so it wraps about every 49.7 days: 4294967296
    // goes out as 0.
    packet.writeUint(static_cast<uint32_t>(static_cast<int64_t>(os::millisecond())));
    field->socket_->send_msg(packet);
}

void KzBFTLockstepReady::start() {
    auto& field = *context_;
    if (field.model_->current_wave_ != 1 || !field.socket_) {
        complete();
        return;
    }
    listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0); p && *p) on_ready(**p);
    });
    // Listening comes before sending, so the answer cannot arrive unheard.
    field.socket_->add_listener(ST_BATTLE_READY, listener_);
    field.socket_->send_msg(korin::Packet(PT_BATTLE_READY));
}

void KzBFTLockstepReady::stop() {
    if (listener_ && context_->socket_) context_->socket_->remove_listener(ST_BATTLE_READY, listener_);
}

void KzBFTLockstepReady::on_ready(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t tick = in.readUint();
    const uint32_t seed = with_seed_ ? in.readUint() : 0;
    if (in.isBad()) return;  // a malformed start is no start: the step keeps waiting
    // Ends the listening first, so a repeated start cannot replace the running driver.
    stop();
    auto& field = *context_;
    auto driver = std::make_shared<KzBattleServerDriver>();
    field.battle_timeline_->set_driver(driver);
    driver->correct(tick);
    if (with_seed_) KzBattleUtil::reset_random(seed);
    field.start_game();
    complete();
}
