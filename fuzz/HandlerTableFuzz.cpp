// The client's packet handlers fed packets of every type the client takes, the way its two
// connections deliver them: the game server's handler table and the types it raises to
// listeners on the connection (the battle field's ST_ENTER_STAGE step listens throughout, and
// is attached afresh once it took a battle's data), and the PvP centre's table and listener
// types on the centre's connection. Input: a run of packets, each a type (two bytes,
// big-endian; a number that is no type the client takes stands for the entry of the list of
// types at its remainder), a body length (two bytes, modulo 512) and the body; a frame of the
// game passes after every fourth packet and at the end.
//
// The session is a logged-in one standing in a town with the feature windows open (the
// daily-rewards hub, the escort map with its set-up window, the chat and friends windows). It
// is made once and kept from input to input: making a login session's members anew for every
// input cost far more than the input's packets. The town, the windows and the stage listener
// are brought back where an input took them away (a new session included, when a packet ended
// the login), at the end of that input. The reconnection road is cut off (nothing is
// connected; a failed send would otherwise lead back to the login screen).
//
// Checked: no crash, no sanitizer report, no exception out of a handler (the connections'
// guard logs one as "handler failed", which fails the run here); a packet a handler found
// malformed is reported, not applied.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/init.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/Layer/KzUiServices.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzCenterNetHandler.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Network/KzNetHooks.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingView.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

constexpr int TOWN = 101;

engine::TestDriver* driver = nullptr;

// One type the client takes and the connection it comes on.
struct Taken {
    int type;
    bool center;
};

// The types raised to listeners (no table entry): the battle fields' answers.
constexpr int kGameListened[] = {ST_ENTER_STAGE,      ST_BATTLE_DRIVE,        ST_BATTLE_READY,
                                 ST_STAGE_PASS,       ST_STAGE_SELECT_REWARD, ST_STAGE_SHOW_REWARD,
                                 ST_BATTLE_DEL_ROLE,  ST_ATHLETIC_ADD_OPPONENT};
constexpr int kCenterListened[] = {WTC_DRIVE, WTC_PVP_BATTLE_DATA, WTC_PVP_READY};

// Every packet type of both tables and both listener lists, in a fixed order (connection
// events are not packets).
const std::vector<Taken>& takenTypes() {
    static const std::vector<Taken> types = [] {
        std::vector<Taken> out;
        const auto add = [&out](int type, bool center) {
            if (type < 0 || type > 0xFFFF) return;
            if (std::none_of(out.begin(), out.end(), [&](const Taken& t) { return t.type == type && t.center == center; }))
                out.push_back({type, center});
        };
        for (const auto& [type, handler] : g_func_map()) add(type, false);
        for (int type : kGameListened) add(type, false);
        for (const auto& [type, handler] : g_center_func_map()) add(type, true);
        for (int type : kCenterListened) add(type, true);
        std::sort(out.begin(), out.end(), [](const Taken& a, const Taken& b) {
            return a.center != b.center ? b.center : a.type < b.type;
        });
        return out;
    }();
    return types;
}

// A received packet of the type with the written fields.
template <class Write>
std::shared_ptr<korin::Packet> received(uint16_t type, Write write) {
    korin::Packet p(type);
    write(p);
    return std::make_shared<korin::Packet>(type, p.body());
}

// The battle field whose data step listens for ST_ENTER_STAGE.
struct StageListener {
    std::shared_ptr<KzBattleField> field;
    std::shared_ptr<KzBattleFieldTaskFlow> flow;
    bool parsed = false;

    void arm() {
        if (flow && !parsed) return;
        disarm();
        parsed = false;
        field = std::make_shared<KzBattleField>(nullptr, nullptr);
        field->add_listener(KzBattleFieldEvent::PARSE_COMPLETE,
                            KzHandler([this](KzEventDispatcher*, const KzArgs&) { parsed = true; }));
        flow = field->create_task_flow(KzBattleField::descriptors({KzBattleFieldTask::REQUEST_DATA}));
        flow->start();
    }
    void disarm() {
        if (flow) flow->stop();
        if (field) field->destroy();
        flow.reset();
        field.reset();
    }
};
StageListener* stage = nullptr;

// The pictures decoded for the town and its windows, kept across restorations: leaving the
// town releases them, and decoding them again made a restoration cost a fifth of a second.
std::unordered_map<std::string, std::shared_ptr<engine::Texture>>* pinned = nullptr;

void pinPictures() {
    for (const auto& [key, texture] : engine::TextureCache::instance().textures()) pinned->emplace(key, texture);
}
void refilePictures() {
    auto& cache = engine::TextureCache::instance();
    for (const auto& [key, texture] : *pinned)
        if (!cache.getTextureForKey(key)) cache.addTexture(key, texture);
}

bool inTown() {
    auto mng = kz_scene_mng();
    auto s = mng ? mng->get_current_scene() : nullptr;
    return s && s->scene_index_ == SCENE_GAME_CITY && s->get_scene_id() == TOWN && !s->aoi_lock_;
}

// Frames of the restoration, the kept pictures filed again before each (a scene change in
// between releases them).
void steps(int n) {
    for (int i = 0; i < n; ++i) {
        refilePictures();
        driver->step();
    }
}

// A login session in the town with its windows open, made or mended.
void standInTown() {
    refilePictures();
    if (!KzSession::STATUS() || !kz_scene_controller()) {
        stage->disarm();
        create_session();
        // Nothing is connected: no failed send may start the reconnection.
        KzNetHooks::instance().auto_reconnect = nullptr;
        KzUpcall<KzLinkRecovery>::install(nullptr);
    }
    if (!inTown()) {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        if (players && !players->get_player_owner_model()) {
            auto own = std::make_shared<KzPlayerModel>();
            own->is_role_ = 1;
            own->objid_ = 9;
            own->player_id_ = 77;
            own->player_name_ = "悟空";
            own->level_ = 50;
            own->vip_ = 3;
            own->job_ = 1;
            own->set_position(10, 12);
            players->set_player_owner_model(own);
        }
        if (auto scenes = kz_scene_controller()) {
            auto teleport = received(ST_NTF_TELEPORT, [](korin::Packet& p) {
                p.writeUint(TOWN);
                p.writeUint(10);
                p.writeUint(12);
                p.writeUbyte(0);
            });
            scenes->on_ntf_teleport(*teleport);
        }
        for (int i = 0; i < 120 && !inTown(); ++i) steps(1);
        pinPictures();
    }
    bool opened = false;
    if (auto rewards = kz_dayreward_controller(); rewards && !rewards->dayreward_view_) {
        rewards->open_dayreward_view();
        opened = true;
    }
    if (auto escort = kz_qujing_controller()) {
        if (!escort->qujing_view_) {
            escort->show_qujing_view();
            steps(2);
        }
        if (escort->qujing_view_ && !escort->qujing_view_->husong_view_) {
            escort->qujing_view_->open_husong_view();
            opened = true;
        }
    }
    if (auto chat = kz_chat_controller(); chat && !chat->gamechat_view_) {
        chat->open_chat_view();
        opened = true;
    }
    if (auto friends = kz_friend_controller(); friends && !friends->friend_view_) {
        friends->open_friend();
        opened = true;
    }
    if (opened) {
        steps(2);
        pinPictures();
    }
    if (!g_center_socket()) g_center_socket() = std::make_shared<KzCenterNet>();
    stage->arm();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kzfuzz::silenceLog();
    kzfuzz::resetWritableFolder();
    driver = new engine::TestDriver();
    driver->director().getView().setFrameSize(1136, 640);
    // The start the launcher makes (the framework's modules), then the game layer's boot.
    entry::init();
    LegacyCompat::load();
    legacy_main();
    stage = new StageListener();
    pinned = new std::unordered_map<std::string, std::shared_ptr<engine::Texture>>();
    standInTown();
    // The game layer ends as the program's end ends it, before the program's own objects go.
    std::atexit([] {
        stage->disarm();
        g_center_socket().reset();
        shutdown_session();
        driver->step();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto& types = takenTypes();
    kzfuzz::check(!types.empty(), "the client takes no packet type");
    static const bool showLog = std::getenv("KZ_FUZZ_LOG") != nullptr;
    kzfuzz::Input input(data, size);
    for (int n = 0; !input.empty() && n < 400; ++n) {
        const int wire = static_cast<int>(input.below(0x10000));
        const auto named = std::find_if(types.begin(), types.end(), [&](const Taken& t) { return t.type == wire; });
        const Taken taken = named != types.end() ? *named : types[static_cast<size_t>(wire) % types.size()];
        const auto body = input.bytes(input.below(512));
        auto packet = std::make_shared<korin::Packet>(static_cast<uint16_t>(taken.type),
                                                      std::vector<uint8_t>(body.begin(), body.end()));
        engine::LogCapture log;
        if (taken.center) {
            if (auto& center = g_center_socket()) center->message_handler(packet, taken.type);
        } else if (auto& socket = g_socket()) {
            socket->message_handler(packet, taken.type);
        }
        if (showLog)
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        if (log.contains("handler failed"))
            kzfuzz::fail((std::string("an exception left the handler of ") + protocol::name(taken.type)).c_str());
        if (n % 4 == 3) driver->step();
    }
    driver->step();
    // The audio engine's record of calls (read by tests) would grow by every sound.
    engine::AudioEngine::instance().clearCalls();
    // Mended here rather than before the next input, so that the cost and the coverage of
    // mending belong to the input that made it needed.
    standInTown();
    return 0;
}
