#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Network/KzNetwork.hpp"

void KzBFTRequestData::start() {
    listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0); p && *p) on_enter_stage(**p);
    });
    auto& socket = context_->socket_;
    if (!socket) return;
    socket->add_listener(ST_ENTER_STAGE, listener_);
    korin::Packet packet(PT_NTF_TELEPORT_COMPLETE);
    // -3 in the unsigned field, as the town sends after a teleport.
    packet.writeUint(static_cast<uint32_t>(-3));
    socket->send_msg(packet);
}

void KzBFTRequestData::stop() {
    if (context_->socket_ && listener_) context_->socket_->remove_listener(ST_ENTER_STAGE, listener_);
}

namespace {

// Least wire sizes of the records of ST_ENTER_STAGE, against which their counts are checked.
using R = korin::PacketReader;
constexpr std::size_t kPlayerBytes = R::kUint + R::kInt;  // player id, fighter count
// player id, name, partner id and type, oid, update index, team, sn, value pairs, skills
constexpr std::size_t kFighterBytes = R::kUint + R::kString + 6 * R::kUint + R::kUbyte + R::kUint;
constexpr std::size_t kRoomBytes = R::kUint;      // wave count
constexpr std::size_t kWaveBytes = 3 * R::kUint;  // group, level interval, monster count

}  // namespace

void KzBFTRequestData::on_enter_stage(korin::Packet& packet) {
    auto& field = *context_;
    auto& model = *field.model_;
    // The whole battle data is read before any of it reaches the model: a malformed packet is
    // dropped as if it had not come, and the step keeps waiting.
    korin::PacketReader in(packet);
    const uint32_t scene_id = in.readUint();
    std::vector<KzBattlePlayerEntry> players(in.readCount(kPlayerBytes));
    for (auto& entry : players) {
        entry.player_id_ = in.readUint();
        entry.partner_count_ = in.readInt();
        const uint32_t fighters = in.checkCount(entry.partner_count_, kFighterBytes);
        for (uint32_t f = 0; f < fighters && !in.isBad(); ++f) {
            auto m = std::make_shared<KzAttackerModel>(&field, field.tables_);
            // A fighter without its table row is left out; its record has been read whole.
            if (m->init_player_by_packet(in)) entry.models_.push_back(m);
        }
    }
    std::vector<std::vector<KzBattleWaveRecord>> rooms(in.readCount(kRoomBytes));
    for (auto& room : rooms) {
        room.resize(in.readCount(kWaveBytes));
        for (auto& wave : room) {
            wave.max_wave_ = static_cast<int64_t>(room.size());
            wave.mi_ = in.readUint();
            wave.level_interval_ = in.readUint();
            if (in.readUint() > 0 && !in.isBad()) {
                // Monster records need the group's wave entries, not read by this build.
                engine::log("[ERR] ST_ENTER_STAGE: monster records not read");
                return;
            }
        }
    }
    if (in.isBad()) return;  // the connection reports it

    stop();
    scene_id_ = scene_id;
    for (auto& entry : players) {
        for (auto& m : entry.models_) {
            model.new_assets_.push_back(m);
            field.dispatch_event(KzBattleFieldEvent::ON_PARSE, {m});
        }
        model.players_.push_back(std::move(entry));
    }
    if (!rooms.empty()) {
        model.max_room_ = static_cast<int64_t>(rooms.size());
        model.monsters_ = std::move(rooms);
    }
    field.add_next_room();
    field.dispatch_event(KzBattleFieldEvent::PARSE_COMPLETE);
    complete();
}

void KzBFTInstant::start() {
    if (work_) work_(*context_);
    complete();
}

void KzBFTBuiltFlow::prepare() {
    for (auto& d : KzBattleField::descriptors(names_(*context_)))
        if (auto t = context_->instantiate_task(d)) add_task(t);
}

void KzBFTWaveStart::start() {
    auto& field = *context_;
    auto& model = *field.model_;
    if (model.current_wave_ == 1) {
        field.heartbeat_ = field.schedule([f = &field](double) { f->tick(); }, 1);
        model.room_start_time_ = KzBattleUtil::second();
    }
    model.wave_start_time_ = KzBattleUtil::second();
    field.dispatch_event(KzBattleFieldEvent::WAVE_START);
    // Completed by the field's check_end or by a mode.
}

void KzBFTRoomEnd::start() {
    // The exit portal of an earlier room needs the battle map, which this build of the
    // field does not make yet; the step then waits for the mode as the portal step would.
    if (context_->model_->is_final_room()) complete();
}

void kz_fill_base_task_classes(KzBattleField& f) {
    using T = KzBattleFieldTask;
    auto instant = [](std::function<void(KzBattleField&)> work) {
        return [work] { return std::make_shared<KzBFTInstant>(work); };
    };
    auto& c = f.task_classes_;
    c[T::REQUEST_DATA] = [] { return std::make_shared<KzBFTRequestData>(); };
    c[T::CREATE_LAYOUT] = instant([](KzBattleField& x) { x.create_layout(); });
    c[T::SHIELD_CONTROL] = instant({});
    c[T::UNSHIELD_CONTROL] = instant({});
    c[T::BATTLE_TASK] = [] {
        return std::make_shared<KzBFTBuiltFlow>([](KzBattleField& x) {
            return std::vector<std::string>(static_cast<size_t>(x.model_->max_room_), T::ROOM_TASK);
        });
    };
    c[T::ROOM_TASK] = [] {
        return std::make_shared<KzBFTBuiltFlow>([](KzBattleField& x) {
            std::vector<std::string> n{T::SHIELD_CONTROL, T::LOAD_ROLE_ASSET, T::ROOM_START};
            for (int64_t w = 0; w < x.model_->max_wave_; ++w) n.push_back(T::WAVE_TASK);
            n.push_back(T::ROOM_END);
            n.push_back(T::PAUSE_AI);
            return n;
        });
    };
    c[T::WAVE_TASK] = [] {
        return std::make_shared<KzBFTBuiltFlow>([](KzBattleField& x) {
            const bool first = x.model_->is_first_wave();
            std::vector<std::string> n{T::CREATE_MONSTER};
            if (first) n.push_back(T::COUNT_DOWN);
            n.push_back(T::SEND_READY);
            if (first) n.push_back(T::REMOVE_COUNT_DOWN);
            n.insert(n.end(), {T::CREATE_GUIDE, T::START_AI, T::UNSHIELD_CONTROL});
            if (x.model_->current_wave_ == 1) n.push_back(T::RESUME_AI);
            n.insert(n.end(), {T::WAVE_START, T::WAVE_END});
            return n;
        });
    };
    c[T::ROOM_START] = instant({});
    c[T::SEND_READY] = instant([](KzBattleField& x) {
        if (x.model_->is_first_wave()) x.start_game();
    });
    c[T::WAVE_START] = [] { return std::make_shared<KzBFTWaveStart>(); };
    c[T::WAVE_END] = instant([](KzBattleField& x) {
        if (x.model_->current_wave_ < x.model_->max_wave_) {
            x.add_next_wave();
        } else {
            x.unschedule(x.heartbeat_);
            x.heartbeat_ = engine::Scheduler::INVALID_ID;
        }
        x.dispatch_event(KzBattleFieldEvent::WAVE_END);
    });
    c[T::ROOM_END] = [] { return std::make_shared<KzBFTRoomEnd>(); };
    c[T::PAUSE_AI] = instant([](KzBattleField& x) { x.dispatch_event(KzBattleFieldEvent::PAUSE_AI); });
    c[T::RESUME_AI] = instant([](KzBattleField& x) { x.dispatch_event(KzBattleFieldEvent::RESUME_AI); });
}
