/*
 * Runs the tree stage on top of the pass field, changing its steps, its first wave and its result
 * message. The constructor drops three steps and subscribes to the wave start. That event finds
 * the tree and keeps a plain pointer to its fighter model, and the result message reads the model
 * through this pointer at the moment it is built.
 */
#include "src/legacy/BattleField/KzBattleFieldForMoneyTree.hpp"

#include <algorithm>
#include <cmath>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleFieldForMoneyTree::KzBattleFieldForMoneyTree(KzBattleScene* scene,
                                                     std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleFieldForPass(scene, std::move(bundle)) {
    using T = KzBattleFieldTask;
    for (const char* step : {T::COUNT_DOWN, T::REMOVE_COUNT_DOWN, T::CREATE_GUIDE}) task_classes_.erase(step);
    wave_start_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { wave_start(); });
    add_listener(KzBattleFieldEvent::WAVE_START, wave_start_);
}

void KzBattleFieldForMoneyTree::wave_start() {
    // Unsubscribing first limits this to one run, even when no tree is found; mt_mode_ then stays
    // null and the result reports 0 and 0.
    remove_listener(KzBattleFieldEvent::WAVE_START, wave_start_);
    auto tree = std::dynamic_pointer_cast<KzBattleRole>(collision_manager_->find_by_field(TREE_KID, "kid_"));
    if (!tree) return;
    tree->set_protected(false);
    tree->stand_at_death_ = true;
    mt_mode_ = tree->get_model();
}

korin::Packet KzBattleFieldForMoneyTree::pass_packet() const {
    // Rounds to the nearest whole number and lifts negatives to 0, so the unsigned cast cannot
    // wrap: 12.5 gives 13, -3 gives 0.
    auto whole = [](double v) { return static_cast<uint32_t>(std::max<int64_t>(0, std::llround(v))); };
    const uint32_t hp = mt_mode_ ? whole(mt_mode_->get_hp()) : 0;
    const uint32_t max_hp = mt_mode_ ? whole(mt_mode_->get_max_hp()) : 0;
    korin::Packet packet(PT_STAGE_PASS);
    KzStageResult::write_head(packet, static_cast<uint32_t>(scene_id_));
    packet.writeUint(hp);
    packet.writeUint(max_hp);
    // The digest takes the same rounded numbers as the two fields before it, not the model's
    // fractions.
    packet.writeString(KzStageResult::digest_of(hp, max_hp));
    return packet;
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForMoneyTree", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForMoneyTree",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForMoneyTree>(scene, std::move(b));
                                 });
    return std::any{};
});
