/*
 * Builds a small running client around each test, which then acts in two directions. Server
 * messages go straight into a controller through deliver(), so their effect can be checked as soon
 * as the call returns. Client messages leave through the real socket and turn up in the capture
 * only after frames have run, so a test calls flush() before it counts or reads them. The own
 * player, the main partner and the controllers are shared pointers, and tests change these objects
 * directly to set up a case.
 */
#pragma once
// A logged-in town for the character-growth tests: the world members of one session with the
// bag, forge and costume controllers, the own character with its main partner (partner id 500)
// in town 101, and g_socket connected to a loopback server that keeps what the client sends.
// Server messages are written as the server writes them and handed to the handlers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/shader/ShaderCache.hpp"
#include "src/legacy/Brother/KzBrotherController.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Dress/KzDressController.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace growth_test {

using world_test::Capture;
using world_test::incoming;

// The tables define the id constants when they load.
inline int item_id(const char* name) {
    // Must run before resolve(). A name that is still unknown afterwards gives 0 and no failure,
    // so a misspelt constant shows up as a record with id 0.
    propItem();
    return static_cast<int>(KzIdConst::resolve(name).value_or(0));
}

// Handed to the capture when the fixture is constructed. PT_GET_ALL_NPC has a second job: flush()
// sends its markers under that type.
inline const std::vector<uint16_t>& GROWTH_TYPES() {
    static const std::vector<uint16_t> types{PT_GET_ALL_NPC,
                                             PT_EQUIP_ITEM,
                                             PT_UNEQUIP_ITEM,
                                             PT_USE_ITEM,
                                             PT_DELETE_ITEM,
                                             PT_ADJUST_ITEM,
                                             PT_GET_PLAYER_DETAILS,
                                             PT_PTN_INVITE,
                                             PT_STRENGTHEN,
                                             PT_INLAY_INFO,
                                             PT_INLAY,
                                             PT_INLAY_UPGRADE,
                                             PT_INLAY_STONE_MERGE,
                                             PT_ENGRAVE,
                                             PT_DRESS_UP,
                                             PT_DRESS_TAKE_OFF,
                                             PT_BROTHER_LIST,
                                             PT_BROTHER_BUY,
                                             PT_BROTHER_FIGHT,
                                             PT_SKILL_GET_LIST,
                                             PT_SKILL_UPGRADE,
                                             PT_DESTINY_INFO,
                                             PT_DESTINY_EQUIP_INFO,
                                             PT_DESTINY_GAZE_STAR,
                                             PT_DESTINY_GOLD_STAGE,
                                             PT_DESTINY_MOVE,
                                             PT_DESTINY_ONEKEY_GAZESTAR,
                                             PT_DESTINY_ONEKEY_MERGE,
                                             PT_STORE_BUY,
                                             PT_LEVEL_REWARD,
                                             PT_PAY_REWARD,
                                             PT_CDKEY_REQUEST,
                                             PT_ELITE_STAGE_LIST,
                                             PT_TANGSHENG_STAGE_LIST,
                                             PT_VIP_GET_GIFT,
                                             PT_BUY_POWER,
                                             PT_STAGE_INCR_TIMES,
                                             PT_NPCSHOP_SELL,
                                             PT_NPCSHOP_GET_SOLD_ITEMLIST,
                                             PT_NPCSHOP_BUYBACK_ITEM,
                                             PT_VIP_TREASURE_ENTER,
                                             PT_VIP_TREASURE_LEAVE,
                                             PT_VIP_TREASURE_SEARCH,
                                             PT_ENTER_STAGE};
    return types;
}

// An item record: equipment (with two holes) when `equip`.
inline KzItemVoPtr record(int id, int index, int count = 1, bool equip = false, int level = 1) {
    // The record is only returned, not filed anywhere. Callers put it under the key they passed as
    // index, as with slot 3 for the worn weapon or cell 8 in the bag. The level is ignored unless
    // equip is set. hole_num_ and the length of hole_list_ have to agree, and an empty hole is gem
    // 0 at level 0.
    auto item = std::make_shared<KzItemVo>();
    item->id_ = id;
    item->index_ = index;
    item->item_num_ = count;
    item->item_bind_ = 1;
    item->save_type_ = equip ? ITEM_ST_EQUIP : ITEM_ST_NORMAL;
    if (equip) {
        item->strengthen_level_ = level;
        item->engrave_level_ = 1;
        item->engrave_exp_ = 0;
        item->hole_num_ = 2;
        item->hole_list_ = {{0, 0}, {0, 0}};
    }
    return item;
}

class GrowthTest : public ::testing::Test {
protected:
    // Own character and main partner both carry this player id; the partner id is what tells the
    // partner's record apart, and forge requests and answers name it.
    static constexpr int OWN_PLAYER = 77;
    static constexpr int PARTNER = 500;

    // Order matters here: session members first, then the two characters the controllers look up,
    // then the connection, and last the teleport into town. A failed ASSERT ends the setup at that
    // point, and TearDown still runs.
    void SetUp() override {
        world_test::clean_session();
        destroy_notify_layer();
        init_notify_layer();
        // A disabled button draws with the grey program.
        auto& shaders = engine::ShaderCache::instance();
        // The shader cache is a single instance that outlives a test, so a program is added only
        // when an earlier test has not left it there.
        for (const char* name : {"gray", "default"})
            if (!shaders.getGLProgram(name))
                shaders.addGLProgram(
                    engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
        blank_frame("act_exit_0000", 200, 200);
        blank_frame("frameui_padbg", 100, 100);
        KzLayerMap::install_services();
        g_socket() = std::make_shared<KzNetwork>();
        KzSession::make_members({"KzCountMng", "KzAlertController", "KzSceneMng", "KzLayerMng", "KzPlayerMng",
                                 "KzDispacher", "KzBattleController", "KzWorldMapController",
                                 "KzSceneController", "KzStoveMng", "KzFigureController", "KzStoveController",
                                 "KzDressController", "KzBrotherController"});
        players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        figure = kz_figure_controller();
        stove = kz_stove_controller();
        ASSERT_TRUE(players && figure && stove);
        own = std::make_shared<KzPlayerModel>();
        own->is_role_ = 1;
        own->objid_ = 9;
        own->player_id_ = OWN_PLAYER;
        own->player_name_ = "悟空";
        own->level_ = 12;
        own->job_ = 1;
        // The forge tests depend on this figure: the silver callback must report 100000 after a
        // strengthening answer.
        own->silver_ = 100000;
        own->set_position(10, 12);
        players->set_player_owner_model(own);
        main = std::make_shared<KzPlayerModel>();
        main->is_partner_ = true;
        main->is_role_ = 1;
        main->partner_id_ = PARTNER;
        main->player_id_ = OWN_PLAYER;
        main->player_name_ = "悟空";
        // The forge compares a piece's level with this one, not with the own character's: a level
        // 5 weapon may be strengthened at 6 but not at 5. The silver comes from the own character.
        main->level_ = 12;
        main->job_ = 1;
        players->add_partner_model(PARTNER, main);

        // The server picks the port, so it has to be started before the client can connect. The
        // link is counted only after some frames, hence the wait.
        ASSERT_GT(port_ = capture.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", port_));
        ASSERT_TRUE(until([&] { return capture.links() == 1; }));
        kz_scene_mng()->run_scene();
        kz_scene_controller()->on_ntf_teleport(
            *std::make_shared<korin::Packet>(incoming(ST_NTF_TELEPORT, [&](korin::Packet& p) {
                p.writeUint(101);
                p.writeUint(10);
                p.writeUint(12);
                p.writeUbyte(0);
            })));
        // Twenty frames of 0.016 s, about 0.32 s of game time, let the town entry run before the
        // test body starts.
        settle();
    }
    // The upcalls, the timers and the socket are global and would carry over into the next test,
    // so each is emptied by hand. The capture is a member and lives until the fixture is
    // destroyed, so the client lets go of its socket before the server end disappears.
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

    // Game time moves 0.016 s per frame while the limit is wall time, so the game time spent
    // varies from run to run. A condition that already holds costs no frame.
    bool until(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0.016);
        }
        return true;
    }
    void settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) driver.step(0.016);
    }
    // Frames of no game time until the condition holds (5 s of wall time at most): what crosses
    // the loopback socket follows the wall clock, and the client's timers must not run on
    // meanwhile by a time no test chose.
    bool until_arrived(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }
    // Everything sent so far has arrived (a marker goes last).
    void flush() {
        // Counting up gives every flush its own number, starting at 1, so an earlier marker cannot
        // satisfy a later wait. The method relies on the stream keeping its order: once the marker
        // is in, whatever was sent before it is in too. A timeout fails the test but returns only
        // from flush().
        const uint32_t mark = ++marks_;
        ASSERT_TRUE(world_test::send_mark(PT_GET_ALL_NPC, mark));
        ASSERT_TRUE(until_arrived([&] { return capture.marked(PT_GET_ALL_NPC, mark); }));
    }
    // Needs the exact full text. Looking does not remove the message, so a second check for the
    // same text cannot show that it was said again.
    static bool said(const std::string& text) {
        auto& notify = g_notify_node();
        return notify && notify->msg_cache_.count(text) != 0;
    }
    // Hands a server message to the handler.
    template <class Member>
    static void deliver(Member& member, void (Member::*handler)(korin::Packet&), uint16_t type,
                        const std::function<void(korin::Packet&)>& write) {
        // The packet is a named local because handlers take it by non-const reference. The fields
        // must be written in the order and widths the handler reads. Neither the socket nor a
        // frame is involved.
        auto p = incoming(type, write);
        (member.*handler)(p);
    }
    // A bag list (partner 0) or a partner's equipment list of the records.
    void send_list(int partner, int container, int cells, const std::vector<KzItemVoPtr>& items) {
        // Container, cells and the record count travel as single bytes, so each must stay within
        // 255. The count goes ahead of the blocks, and no entry may be null, as every one is
        // dereferenced.
        deliver(*figure, &KzFigureController::on_item_bag, ST_ITEM_BAG, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(partner));
            p.writeUbyte(static_cast<uint8_t>(container));
            p.writeUbyte(static_cast<uint8_t>(cells));
            p.writeUbyte(static_cast<uint8_t>(items.size()));
            for (const auto& item : items) write_item_block(p, *item);
        });
    }

    engine::TestDriver driver;
    Capture capture{GROWTH_TYPES()};
    int port_ = 0;
    uint32_t marks_ = 0;  // markers sent by flush()
    std::shared_ptr<KzPlayerMng> players;
    std::shared_ptr<KzFigureController> figure;
    std::shared_ptr<KzStoveController> stove;
    std::shared_ptr<KzPlayerModel> own, main;
};

}  // namespace growth_test
