#include "src/legacy/Quest/KzQuestController.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzNpcModel.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneSeams.hpp"

namespace {
using R = korin::PacketReader;
}  // namespace

std::shared_ptr<KzQuestController> kz_quest_controller() {
    return KzSession::get<KzQuestController>(KzQuestController::MEMBER);
}

KzQuestController::KzQuestController() {
    KzSceneSeams::instance().quest_known = [](int quest_id) {
        auto self = kz_quest_controller();
        return self && self->knows(quest_id);
    };
}

bool KzQuestController::knows(int quest_id) const {
    return cur_quest_list_.count(quest_id) || valid_quest_list_.count(quest_id) ||
           complete_quest_list_.count(quest_id);
}

void KzQuestController::on_quest_list(korin::Packet& packet) {
    // Everything is read first: a malformed list changes nothing.
    korin::PacketReader in(packet);
    std::vector<KzQuestRecordPtr> current(in.checkCount(in.readUbyte(), R::kUint + 2 * R::kUbyte));
    for (auto& q : current) {
        q = std::make_shared<KzQuestRecord>();
        q->id_ = static_cast<int>(in.readUint());
        q->state_ = in.readUbyte();
        q->data_.resize(in.checkCount(in.readUbyte(), R::kUint));
        for (auto& d : q->data_) d = in.readUint();
    }
    std::vector<int> valid(in.checkCount(in.readUbyte(), R::kUint));
    for (auto& id : valid) id = static_cast<int>(in.readUint());
    std::vector<int> done(in.checkCount(in.readUbyte(), R::kUint));
    for (auto& id : done) id = static_cast<int>(in.readUint());
    const uint32_t next = in.readUint();
    if (in.isBad()) return;

    for (const auto& q : current) {
        cur_quest_list_[q->id_] = q;
        fresh_npc(q);
    }
    for (int id : valid) {
        auto q = std::make_shared<KzQuestRecord>();
        q->id_ = id;
        q->state_ = QUEST_STATE_ACCEPT;
        valid_quest_list_[id] = q;
        fresh_npc(q);
    }
    for (int id : done) {
        auto q = std::make_shared<KzQuestRecord>();
        q->id_ = id;
        complete_quest_list_[id] = q;
    }
    next_main_quest_id_ = next;
}

void KzQuestController::fresh_npc(const KzQuestRecordPtr& quest) {
    if (!quest) return;
    const auto* row = propQuest().get(quest->id_);
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    if (!row || !players) return;
    for (int64_t npc_id : {row->StartNPC, row->EndNPC}) {
        const int id = static_cast<int>(npc_id);
        auto figure = players->get_npc_by_id(id);
        if (auto* npc = figure ? dynamic_cast<KzNpc*>(figure->get_figure_node().get()) : nullptr) {
            npc->fresh_icon(quest);
            continue;
        }
        auto model = std::make_shared<KzNpcModel>();
        model->id_ = id;
        (*model->quests_)[quest->id_] = KzNpcQuestPtr(quest);
        players->add_npc_model(model);
    }
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzQuestController>(
        KzQuestController::MEMBER,
        KzPacketMethodTable<KzQuestController>().on("on_quest_list", &KzQuestController::on_quest_list));
    return true;
}();
const KzModuleRegistrar reg("legacy.Quest.KzQuestController", [] { return std::any{}; });
}  // namespace
