#pragma once
// The headless stage with a session that has the PvP controller, the battle controller, the
// player registry and the attribute dispatcher; the own character and its main partner are
// in the registry. The stand-in game server plays scripts on g_socket, and a stand-in PvP
// centre listens for g_center_socket.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/legacy/social/LoopbackFixture.hpp"
#include "tools/gameserver/CenterServer.hpp"

namespace pvp_test {

using tools::Field;

// A fighter record of a start message, in wire order.
struct Fighter {
    uint32_t dpid = 0, pid = 0;
    std::string name;
    uint32_t level = 40, gs = 1234, job = 2, jingjie = 3;
    std::string server = "花果山";
    uint32_t win = 2, fail = 1, con_win = 1, con_fail = 0;

    void write(korin::Packet& p) const {
        p.writeUint(dpid);
        p.writeUint(pid);
        p.writeString(name);
        for (uint32_t v : {level, gs, job, jingjie}) p.writeUint(v);
        p.writeString(server);
        for (uint32_t v : {win, fail, con_win, con_fail}) p.writeUint(v);
    }
};

class PvpFixture : public social_test::LoopbackFixture {
protected:
    PvpFixture() {
        KzSession::make_members({"KzPlayerMng", "KzDispacher", KzPvpController::MEMBER, "KzBattleController"});
        own = own_player(OWN_ID);
        own->zhanyi_ = 3;
        own->jingjie_ = 2;
        own->level_ = 45;
        main = std::make_shared<KzPlayerModel>();
        main->player_id_ = OWN_ID;
        main->partner_id_ = 9;
        main->player_name_ = "悟空";
        main->is_role_ = 1;
        players()->add_partner_model(9, main);
        centre_sees.type = [] { return SCENE_TYPE_NORMAL; };
        init_notify_layer();
    }
    ~PvpFixture() override {
        KzUpcall<KzWorldStage>::install(nullptr);
        center.stop();
        if (auto& c = g_center_socket()) c->close();
        g_center_socket().reset();
    }

    std::shared_ptr<KzPlayerMng> players() { return KzSession::get<KzPlayerMng>("KzPlayerMng"); }
    std::shared_ptr<KzPvpController> pvp() { return kz_pvp_controller(); }
    // A scene manager in the session (the tests without one enter no battle scene) shows a plain
    // scene of the type, as the PvP controller sees it.
    void show_scene(int type) {
        if (!kz_scene_mng()) {
            KzSession::make_members({KzSceneMng::MEMBER});
            KzUpcall<KzNetScene>::install(&centre_sees);  // over the manager's own
        }
        kz_scene_mng()->current_sene_ = std::make_shared<KzScene>(type);
    }

    static korin::Packet start_message(int type, uint32_t battle, const std::vector<Fighter>& fighters,
                                       uint16_t kind = WTC_PVP_START) {
        korin::Packet p(kind);
        p.writeInt(type);
        p.writeUint(battle);
        p.writeUint(static_cast<uint32_t>(fighters.size()));
        for (const auto& f : fighters) f.write(p);
        return p;
    }
    static korin::Packet reward(int result) {
        korin::Packet p(ST_WORLD_PVP_REWARD);
        p.writeInt(result);
        for (uint32_t v : {120u, 3u, 7u, 4u, 2u, 0u}) p.writeUint(v);
        return p;
    }

    // A label under the node (or any of its descendants) reading exactly the text.
    static std::shared_ptr<KzLabelTTF> label(const std::shared_ptr<KzNode>& node, const std::string& text) {
        if (!node) return nullptr;
        if (auto l = std::dynamic_pointer_cast<KzLabelTTF>(node); l && l->get_string() == text) return l;
        for (const auto& [raw, child] : node->children())
            if (auto found = label(child, text)) return found;
        return nullptr;
    }
    static bool said(const std::string& text) {
        auto& notify = g_notify_node();
        return notify && notify->msg_cache_.count(text) != 0;
    }

    static constexpr int OWN_ID = 77;
    std::shared_ptr<KzPlayerModel> own, main;
    // The scene on screen as the centre connection sees it: a town.
    kztest::NetSceneStandIn centre_sees;
    tools::CenterServer center;
};

}  // namespace pvp_test
