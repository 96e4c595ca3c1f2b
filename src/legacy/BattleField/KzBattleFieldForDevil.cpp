/*
 * Replaces the inherited pass packet with the head, a single flag and its digest, written in that
 * order.
 */
#include "src/legacy/BattleField/KzBattleFieldForDevil.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/ModuleRegistry.hpp"

korin::Packet KzBattleFieldForDevil::pass_packet() const {
    // OVER_TIME gives LOSE, 2; every other state gives SUCCESS, 1.
    const uint32_t flag = game_state_ == KzBattleFieldState::OVER_TIME ? LOSE : SUCCESS;
    korin::Packet packet(PT_STAGE_PASS);
    KzStageResult::write_head(packet, static_cast<uint32_t>(scene_id_));
    packet.writeUint(flag);
    // Taken over the flag just written, so the field and its digest have to change together.
    packet.writeString(KzStageResult::digest_of(flag));
    return packet;
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForDevil", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForDevil",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForDevil>(scene, std::move(b));
                                 });
    return std::any{};
});
