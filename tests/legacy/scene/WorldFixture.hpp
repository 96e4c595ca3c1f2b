#pragma once
// A logged-in world for the world-packet tests: the scene manager, layer manager, registry,
// dispatcher, scene controller, world map and battle controller of one session, the real town
// map layer and joystick, the own character, and g_socket connected to a loopback server that
// records what the client sends. Incoming packets are handed to the controller's handlers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/data/ShaderPrograms.hpp"
#include "src/korin/shader/Shader.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/CNetWork.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneBattle.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"
#include "tests/legacy/BlankFrame.hpp"
#include "tools/gameserver/PacketServer.hpp"

namespace world_test {

// A packet as the client receives it: written fields, read from the start.
inline korin::Packet incoming(uint16_t type, const std::function<void(korin::Packet&)>& write) {
    korin::Packet p(type);
    write(p);
    return korin::Packet(type, p.body());
}

// The fields of one packet the client sent, read in order.
class Sent {
public:
    explicit Sent(korin::Packet packet) : packet_(std::move(packet)), in_(packet_) {}
    Sent(const Sent&) = delete;
    Sent& operator=(const Sent&) = delete;
    uint32_t readUint() { return in_.readUint(); }
    uint8_t readUbyte() { return in_.readUbyte(); }
    std::string readString() { return in_.readString(); }
    size_t remaining() const { return in_.remaining(); }

private:
    korin::Packet packet_;
    korin::PacketReader in_;
};

// A loopback server that keeps every packet of the listed types the client sends.
class Capture {
public:
    explicit Capture(const std::vector<uint16_t>& types) : server_("capture") {
        for (uint16_t type : types)
            server_.on(type, [this, type](tools::Link&, korin::Packet& p) {
                std::lock_guard<std::mutex> lock(mutex_);
                got_.emplace_back(type, p.body());
            });
    }
    ~Capture() { server_.stop(); }
    int start() {
        const int port = server_.listen();
        server_.startThread();
        return port;
    }
    // Bodies of the packets of that type, readable from the start.
    std::vector<korin::Packet> of(uint16_t type) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<korin::Packet> out;
        for (const auto& [t, body] : got_)
            if (t == type) out.emplace_back(t, body);
        return out;
    }
    size_t count(uint16_t type) const { return of(type).size(); }
    // Whether a packet of the type carrying only `mark` has come (see send_mark).
    bool marked(uint16_t type, uint32_t mark) const {
        for (auto& p : of(type)) {
            korin::PacketReader in(p);
            if (in.remaining() == 4 && in.readUint() == mark) return true;
        }
        return false;
    }
    // The first and the last packet of the type; the test has checked there is one.
    std::unique_ptr<Sent> first(uint16_t type) const { return std::make_unique<Sent>(of(type).front()); }
    std::unique_ptr<Sent> last(uint16_t type) const { return std::make_unique<Sent>(of(type).back()); }
    size_t links() const { return server_.linkCount(); }

private:
    tools::PacketServer server_;
    mutable std::mutex mutex_;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> got_;
};

// Sends a marker: a request of `type` carrying only `mark`. A flush sends one last and waits for
// it, as the link keeps the order. Its number tells it from a request of the same type the client
// sent on its own just before, which may come in the same read and would make a count of that
// type jump past the one expected.
inline bool send_mark(uint16_t type, uint32_t mark) {
    korin::Packet packet(type);
    packet.writeUint(mark);
    return g_socket() && g_socket()->send_msg(packet);
}

// Sends a marker (PT_PING carrying only the mark, which the capture must keep) and runs frames
// until it has come, up to 5 s of wall time: everything the client sent before it has come too.
inline bool flush_link(const Capture& capture, engine::TestDriver& driver) {
    static uint32_t marks = 0;
    const uint32_t mark = ++marks;
    if (!send_mark(PT_PING, mark)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!capture.marked(PT_PING, mark)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        driver.step(0);
    }
    return true;
}

inline const std::vector<uint16_t>& CLIENT_TYPES() {
    static const std::vector<uint16_t> types{PT_PING,
                                             PT_JOIN_GAME,
                                             PT_REQ_TELEPORT_BY_RESID,
                                             PT_NTF_TELEPORT_COMPLETE,
                                             PT_PLAYER_MOVE,
                                             PT_GET_ALL_NPC,
                                             PT_ENTER_STAGE,
                                             PT_EXIT_STAGE,
                                             PT_MONEY_TREE_ENTER,
                                             PT_STAGE_LIST_BY_RESID,
                                             PT_ELITE_STAGE_LIST,
                                             PT_MW_STAGE_LIST,
                                             PT_BATTLEFIELD_STAGE_LIST,
                                             PT_TANGSHENG_STAGE_LIST,
                                             PT_QISHIER_STAGE_LIST,
                                             PT_ACCEPT_QUEST,
                                             PT_COMPLETE_QUEST,
                                             PT_CANCEL_QUEST,
                                             PT_DAILY_QUEST_ACCEPT,
                                             PT_DAILY_QUEST_FINISH,
                                             PT_DAILY_QUEST_GIVEUP,
                                             PT_DAILY_QUEST_REFRERSH,
                                             PT_DAILY_QUEST_UPDATE,
                                             PT_HOOK_OPEN,
                                             PT_HOOK_START,
                                             PT_HOOK_DO,
                                             PT_HOOK_SPEED_UP,
                                             PT_HOOK_STOP,
                                             PT_PRACTICE_TIME,
                                             PT_DRAW_PRACTICE_EXP,
                                             PT_STAGE_INCR_TIMES,
                                             PT_GOLD_TO_SILVER,
                                             PT_REPORT_DONE,
                                             PT_BANQUET_INFO,
                                             PT_BANQUET_PARTICIPATE,
                                             PT_RANK_REQ,
                                             PT_RANK_KISS,
                                             PT_GUILD_LIST,
                                             PT_GUILD_SEARCH,
                                             PT_GUILD_INFO,
                                             PT_GUILD_MEMBER_LIST,
                                             PT_GUILD_CREATE,
                                             PT_GUILD_APPLY,
                                             PT_GUILD_APPLY_CONFIRM,
                                             PT_GUILD_DISBAND,
                                             PT_GUILD_EXIT_MEMBER,
                                             PT_GUILD_KICK_MEMBER,
                                             PT_GUILD_CONTRIBUTION_LIST,
                                             PT_GUILD_ADD_CONTRIBUTION,
                                             PT_GUILD_UPDATE_INFO,
                                             PT_GUILD_CHANGE_POSITION,
                                             PT_MONEYTREE_OP,
                                             PT_MONEYTREE_DETAIL,
                                             PT_QUJING_GET_INFO,
                                             PT_QUJING_EXIT,
                                             PT_QUJING_STAGE,
                                             PT_QUJING_DO,
                                             PT_QUJING_TIMES,
                                             PT_ATHLETIC_INFO,
                                             PT_HERO_LIST,
                                             PT_ADD_CHALLENGE_TIME,
                                             PT_CLEAR_CHALLENGE_CD,
                                             PT_ATHLETIC_GET_REWARD};
    return types;
}

// An empty session table with every hook and seam cleared, no timers, silent audio, and the
// compatibility layer's host record and screen globals (its boot module is a stand-in, so the
// whole game layer does not load).
inline void clean_session() {
    engine::AudioEngine::instance().setForceSilent(true);
    KzSession::clear();
    KzUpcall<KzTownMoves>::install(nullptr);
    KzUpcall<KzNpcDialog>::install(nullptr);
    KzUpcall<KzPlayerMenu>::install(nullptr);
    KzTimerMng::clear_all_timer();
    KzUpcall<KzWorldStage>::install(nullptr);
    LegacyCompat::unload();
    ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
    LegacyCompat::load();
    // The boot is a stand-in, so the shader programs the real one loads (a locked chooser page
    // draws grey) are loaded here.
    if (!korin::Shader::isLoaded("gray")) korin::ShaderPrograms::load();
}

// The session's quest controller (made when there is none) with exactly these quests, all
// acceptable.
inline std::shared_ptr<KzQuestController> offer_quests(const std::vector<int>& ids) {
    if (!kz_quest_controller()) KzSession::make_members({KzQuestController::MEMBER});
    auto quests = kz_quest_controller();
    quests->cur_quest_list_.clear();
    quests->valid_quest_list_.clear();
    quests->complete_quest_list_.clear();
    for (int id : ids) {
        auto quest = std::make_shared<KzQuestRecord>();
        quest->id_ = id;
        quests->valid_quest_list_[id] = quest;
    }
    return quests;
}

class WorldTest : public ::testing::Test {
protected:
    static constexpr int OWN_OBJID = 9;
    static constexpr int OWN_PLAYER = 77;

    void SetUp() override {
        clean_session();
        destroy_notify_layer();
        init_notify_layer();
        blank_frame("act_exit_0000", 200, 200);
        blank_frame("frameui_padbg", 100, 100);
        // The real town layers: the map layer and the joystick, with the figure makers.
        KzLayerMap::install_services();
        g_socket() = std::make_shared<KzNetwork>();
        KzSession::make_members({"KzSceneMng", "KzLayerMng", "KzPlayerMng", "KzDispacher",
                                 "KzBattleController", "KzWorldMapController", "KzSceneController"});
        mng = kz_scene_mng();
        controller = kz_scene_controller();
        players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        ASSERT_TRUE(mng && controller && players);
        own = std::make_shared<KzPlayerModel>();
        own->is_role_ = 1;
        own->objid_ = OWN_OBJID;
        own->player_id_ = OWN_PLAYER;
        own->player_name_ = "悟空";
        own->level_ = 12;
        own->job_ = 1;
        own->set_position(10, 12);
        players->set_player_owner_model(own);

        ASSERT_GT(port_ = capture.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", port_));
        // Both ends: the server has taken the link and the client's socket knows it is up (a
        // request sent before that would be refused and start a reconnection).
        ASSERT_TRUE(
            until([&] { return capture.links() == 1 && g_socket()->core_->get_socket()->isConnected(); }));
        mng->run_scene();
    }
    void TearDown() override {
        destroy_notify_layer();
        KzSession::clear();
        KzUpcall<KzTownMapLayers>::install(nullptr);
        KzUpcall<KzTownMoves>::install(nullptr);
        KzUpcall<KzNpcDialog>::install(nullptr);
        KzUpcall<KzPlayerMenu>::install(nullptr);
        KzUpcall<KzWorldStage>::install(nullptr);
        KzTimerMng::clear_all_timer();
        g_socket().reset();
    }

    // Frames of no game time until the condition holds, up to `seconds` of wall time: what
    // crosses the loopback socket follows the wall clock, and under load thousands of frames
    // may pass before it comes; were they to move the game clock, the client's timers (the
    // sweep's runs, the wait overlay's time-out) would run on by a time no test chose.
    bool until(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }
    // Runs frames for a while (what the client would have sent by then has arrived).
    void settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) driver.step(0.016);
    }
    // Waits until everything the client sent so far has arrived (a marker goes last).
    void flush() {
        const uint32_t mark = ++marks_;
        ASSERT_TRUE(send_mark(PT_GET_ALL_NPC, mark));
        ASSERT_TRUE(until([&] { return capture.marked(PT_GET_ALL_NPC, mark); }));
    }
    // The teleport notice to a scene, then its loading.
    void teleport_to(int scene_id, int column = 10, int row = 12) {
        controller->on_ntf_teleport(
            *std::make_shared<korin::Packet>(incoming(ST_NTF_TELEPORT, [&](korin::Packet& p) {
                p.writeUint(static_cast<uint32_t>(scene_id));
                p.writeUint(static_cast<uint32_t>(column));
                p.writeUint(static_cast<uint32_t>(row));
                p.writeUbyte(0);
            })));
        settle();
    }
    // Whether the floating message was queued or is on screen.
    static bool said(const std::string& text) {
        auto& notify = g_notify_node();
        return notify && notify->msg_cache_.count(text) != 0;
    }
    std::shared_ptr<KzLayerMap> map() const { return KzLayerMap::current(); }

    engine::TestDriver driver;
    Capture capture{CLIENT_TYPES()};
    int port_ = 0;
    uint32_t marks_ = 0;  // markers sent by flush()
    std::shared_ptr<KzSceneMng> mng;
    std::shared_ptr<KzSceneController> controller;
    std::shared_ptr<KzPlayerMng> players;
    std::shared_ptr<KzPlayerModel> own;
};

}  // namespace world_test
