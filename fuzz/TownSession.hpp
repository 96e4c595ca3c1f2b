#pragma once
// The session the packet-handler fuzz targets feed: a logged-in one standing in a town with
// the feature windows open (the daily-rewards hub, the escort map with its set-up window,
// the chat and friends windows) and the battle field's data step listening for
// ST_ENTER_STAGE. It is made once per process and kept from input to input: making a login
// session's members anew for every input cost far more than the input's packets.
//
// The types the client takes fall in two sets, each fuzzed by its own target:
// - the town's: every type of both tables and both listener lists that leaves the session
//   where it stands (fuzz_handler_table). What such an input opens on its own (message
//   boxes, which only a tap closes) is closed at its end, so the town does not fill up with
//   them from input to input.
// - the road's: the types that leave the town or end the login (entering a scene, a
//   teleport, the login road's answers, the starts of a battle) (fuzz_scene_changes). Each
//   of these makes the town be built again, which costs a hundred times an ordinary packet:
//   fed in one run with the rest, they made nearly every input a rebuild.
// The town, the windows and the stage listener are brought back where an input took them
// away (a new session included, when a packet ended the login), at the end of that input,
// so that the cost and the coverage of mending belong to the input that made it needed. The
// reconnection road is cut off (nothing is connected; a failed send would otherwise lead
// back to the login screen).
//
// Input: a run of packets, each a type (two bytes, big-endian; a number that is no type of
// the target's set stands for the entry of the set at its remainder), a body length (two
// bytes, modulo 512) and the body; a frame of the game passes after every fourth packet and
// at the end. Type 0 is no packet but a frame of the game: zeros are the commonest bytes of a
// mutated input, and as the remainder's first entry they gave one type a tenth of all packets.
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
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/Friend/KzFriendController.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzCenterNetHandler.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingView.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace kzfuzz {

// One type the client takes and the connection it comes on.
struct Taken {
    int type;
    bool center;
};

// The types raised to listeners (no table entry): the battle fields' answers.
inline constexpr int kGameListened[] = {ST_ENTER_STAGE,     ST_BATTLE_DRIVE,         ST_BATTLE_READY,
                                        ST_STAGE_PASS,      ST_STAGE_SELECT_REWARD,  ST_STAGE_SHOW_REWARD,
                                        ST_BATTLE_DEL_ROLE, ST_ATHLETIC_ADD_OPPONENT};
inline constexpr int kCenterListened[] = {WTC_DRIVE, WTC_PVP_BATTLE_DATA, WTC_PVP_READY};

// The types whose handlers leave the town or end the login, at once or after a delay: the
// login road's answers (a role list, leave to create a role, log in again, reconnected or
// not), the game's start, entering a scene, a teleport, a stage's exit refused (back to the
// town scene), and the PvP battle's start on either connection.
inline constexpr Taken kSceneChanging[] = {{SPT_ALLOW_CREATE, false}, {SPT_CLIENT_RECONNECT, false},
                                           {SPT_RELOGIN, false},      {ST_LOGIN_QUEST_ROLE, false},
                                           {ST_GAMESTART, false},     {ST_ENTER_SCENE, false},
                                           {ST_NTF_TELEPORT, false},  {ST_STAGE_EXIT_ERR, false},
                                           {ST_PVP_START, false},     {WTC_PVP_START, true}};

inline bool changesScene(const Taken& t) {
    return std::any_of(std::begin(kSceneChanging), std::end(kSceneChanging),
                       [&](const Taken& s) { return s.type == t.type && s.center == t.center; });
}

// Every packet type of both tables and both listener lists, of the town's set or the road's,
// in a fixed order (connection events are not packets).
enum class TownTypes { STAY, LEAVE };

inline std::vector<Taken> takenTypes(TownTypes set) {
    const bool sceneChanging = set == TownTypes::LEAVE;
    std::vector<Taken> out;
    const auto add = [&](int type, bool center) {
        if (type < 0 || type > 0xFFFF) return;
        const Taken t{type, center};
        if (changesScene(t) != sceneChanging) return;
        if (std::none_of(out.begin(), out.end(),
                         [&](const Taken& o) { return o.type == type && o.center == center; }))
            out.push_back(t);
    };
    for (const auto& [type, handler] : g_func_map()) add(type, false);
    for (int type : kGameListened) add(type, false);
    for (const auto& [type, handler] : g_center_func_map()) add(type, true);
    for (int type : kCenterListened) add(type, true);
    std::sort(out.begin(), out.end(), [](const Taken& a, const Taken& b) {
        return a.center != b.center ? b.center : a.type < b.type;
    });
    return out;
}

// A received packet of the type with the written fields.
template <class Write>
std::shared_ptr<korin::Packet> receivedPacket(uint16_t type, Write write) {
    korin::Packet p(type);
    write(p);
    return std::make_shared<korin::Packet>(type, p.body());
}

// The login road installed before it, less the reconnection step: nothing is connected, so
// no failed send may start one.
class UnconnectedLoginRoad final : public KzLoginRoad {
public:
    void over(KzLoginRoad* road) {
        if (road != this) road_ = road;
    }
    bool reconnecting() override { return road_ && road_->reconnecting(); }
    void auto_reconnect() override {}
    void send_get_player_list() override {
        if (road_) road_->send_get_player_list();
    }
    void send_reconnect() override {
        if (road_) road_->send_reconnect();
    }
    std::string login_account() override { return road_ ? road_->login_account() : std::string(); }

private:
    KzLoginRoad* road_ = nullptr;
};

class TownSession {
public:
    static constexpr int TOWN = 101;

    // The game's start as the launcher makes it (the framework's modules), then the game
    // layer's boot and the session in the town. Once per process.
    explicit TownSession(std::vector<Taken> types) : types_(std::move(types)) {
        kzfuzz::check(!types_.empty(), "the target takes no packet type");
        silenceLog();
        resetWritableFolder();
        driver_ = std::make_unique<engine::TestDriver>();
        driver_->director().getView().setFrameSize(1136, 640);
        entry::init();
        LegacyCompat::load();
        legacy_main();
        standInTown();
    }

    // The game layer ends as the program's end ends it, before the program's own objects go.
    void end() {
        stage_.disarm();
        g_center_socket().reset();
        shutdown_session();
        driver_->step();
    }

    void run(const uint8_t* data, std::size_t size) {
        static const bool showLog = std::getenv("KZ_FUZZ_LOG") != nullptr;
        Input input(data, size);
        for (int n = 0; !input.empty() && n < 400; ++n) {
            const int wire = static_cast<int>(input.below(0x10000));
            if (wire == 0) {
                driver_->step();
                continue;
            }
            const auto named =
                std::find_if(types_.begin(), types_.end(), [&](const Taken& t) { return t.type == wire; });
            const Taken taken =
                named != types_.end() ? *named : types_[static_cast<size_t>(wire) % types_.size()];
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
                fail((std::string("an exception left the handler of ") + protocol::name(taken.type)).c_str());
            if (n % 4 == 3) driver_->step();
        }
        driver_->step();
        // The audio engine's record of calls (read by tests) would grow by every sound.
        engine::AudioEngine::instance().clearCalls();
        closeAlerts();
        standInTown();
    }

private:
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

    // The pictures decoded for the town and its windows, kept across restorations: leaving
    // the town releases them, and decoding them again made a restoration cost a fifth of a
    // second.
    void pinPictures() {
        for (const auto& [key, texture] : engine::TextureCache::instance().textures())
            pinned_.emplace(key, texture);
    }
    void refilePictures() {
        auto& cache = engine::TextureCache::instance();
        for (const auto& [key, texture] : pinned_)
            if (!cache.getTextureForKey(key)) cache.addTexture(key, texture);
    }

    static bool inTown() {
        auto mng = kz_scene_mng();
        auto s = mng ? mng->get_current_scene() : nullptr;
        return s && s->scene_index_ == SCENE_GAME_CITY && s->get_scene_id() == TOWN && !s->aoi_lock_;
    }

    // Frames of the restoration, the kept pictures filed again before each (a scene change
    // in between releases them).
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            refilePictures();
            driver_->step();
        }
    }

    // The message boxes the input opened: only a tap on OK or Cancel closes one, so without
    // this every refusal a handler shows would stay on the town's top layer for the rest of
    // the run, and each one makes building and removing any later widget slower. Closed as
    // a tap would, less the answer's callback (which would send the answer).
    void closeAlerts() {
        auto layers = kz_layer_mng();
        auto top = layers ? layers->get_layer(SHOW_LAYER_TOP) : nullptr;
        if (!top) return;
        std::vector<std::shared_ptr<KzNode>> opened;
        for (const auto& [key, child] : top->children())
            if (std::dynamic_pointer_cast<KzAlert>(child)) opened.push_back(child);
        for (const auto& alert : opened) alert->remove_from_parent();
    }

    // A login session in the town with its windows open, made or mended.
    void standInTown() {
        refilePictures();
        if (!KzSession::STATUS() || !kz_scene_controller()) {
            stage_.disarm();
            create_session();
            // Nothing is connected: no failed send may start the reconnection.
            static UnconnectedLoginRoad road;
            road.over(KzUpcall<KzLoginRoad>::install(&road));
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
                auto teleport = receivedPacket(ST_NTF_TELEPORT, [](korin::Packet& p) {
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
        stage_.arm();
    }

    std::vector<Taken> types_;
    std::unique_ptr<engine::TestDriver> driver_;
    StageListener stage_;
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> pinned_;
};

inline TownSession*& townSession() {
    static TownSession* session = nullptr;
    return session;
}

// The targets' LLVMFuzzerInitialize: the session made, and ended at the program's end.
//
// Under libFuzzer two of its defaults are changed for these targets (a flag on the command
// line still sets either):
// - No leak check after each input. libFuzzer runs one after every input that made more
//   allocations than it freed, which in a session kept from input to input is nearly every
//   input (histories, caches and lists grow), and each runs the input a second time and scans
//   the town's whole heap: it took most of an input's time. Leaks are still found: the
//   sanitizer's check at the program's end reports every block nothing points to any more,
//   after the session has been ended, and the replay of the corpus in the sanitized test
//   suite runs the same check.
// - No entropic schedule. Its book of rare features is searched for every feature an input
//   reaches, and every input here reaches thousands (a frame of the town and its windows), so
//   the book-keeping took six times the input's own time; the plain schedule ran about seven
//   times as many inputs in 20 s and reached more of the code.
inline int startTownSession(int* argc, char*** argv, TownTypes set) {
#ifdef KZ_LIBFUZZER
    static std::vector<char*> args;
    static char noPerInputLeakCheck[] = "-detect_leaks=0";
    static char plainSchedule[] = "-entropic=0";
    args.assign(*argv, *argv + *argc);
    // After the program's name, so that a flag given on the command line comes later and wins.
    args.insert(args.begin() + (args.empty() ? 0 : 1), {noPerInputLeakCheck, plainSchedule});
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
#else
    (void)argc;
    (void)argv;
#endif
    townSession() = new TownSession(takenTypes(set));
    std::atexit([] { townSession()->end(); });
    return 0;
}

// The targets' LLVMFuzzerTestOneInput.
inline int runTownInput(const uint8_t* data, std::size_t size) {
    townSession()->run(data, size);
    return 0;
}

}  // namespace kzfuzz
