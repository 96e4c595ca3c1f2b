#pragma once
// A battle field on a real battle scene: the compatibility layer (with a stand-in boot module),
// the battle screen's records and creators, the shader programs, in-memory pictures for the
// progress bars, the own character's main partner in the session's registry, and an unconnected
// game-server socket on which tests raise ST_ENTER_STAGE themselves. Frames go through the
// director, whose frames drive the field's local timeline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/data/ShaderPrograms.hpp"
#include "src/korin/shader/Shader.hpp"
#include "src/legacy/Battle/KzBattleLayout.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Copy/KzBattleFailView.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Layout/UICreator.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "tests/legacy/DataPatchFixture.hpp"

// The battle data of ST_ENTER_STAGE as a stage server sends it.
struct BattleData {
    struct Monster {
        uint32_t oid = 0;
        uint32_t sn = 0;
        uint32_t hp = 500;
        uint32_t spawn = 1;  // position in the group's MonList, from 1
    };
    struct Wave {
        uint32_t group = 0;
        std::vector<Monster> monsters;
    };
    uint32_t scene = 0;
    uint32_t partner_id = 7001;  // the own character's main partner
    uint32_t job = 1;
    std::vector<std::vector<Wave>> rooms;

    // One fighter of the own player: id 1, object id 1, team 1, level 10.
    static void write_player(korin::Packet& p, uint32_t partner_id, uint32_t job, uint32_t oid = 1) {
        namespace A = KzAttrCode;
        p.writeUint(1);  // player id
        p.writeString("悟空");
        p.writeUint(partner_id);
        p.writeUint(1);  // partner type: player
        p.writeUint(oid);
        p.writeUint(oid);  // update index
        p.writeInt(1);     // team
        p.writeUint(job);  // combatant: the job
        const std::vector<std::pair<uint16_t, int32_t>> values = {
            {A::LV, 10},        {A::MAX_HP, 50000}, {A::MELEE_ATK, 400}, {A::MAGIC_ATK, 400},
            {A::MELEE_DEF, 50}, {A::MAGIC_DEF, 50}, {A::MAX_MP, 200},    {A::MP, 200}};
        p.writeUbyte(static_cast<uint8_t>(values.size()));
        for (const auto& [code, value] : values) {
            p.writeUshort(code);
            p.writeInt(value);
        }
        const uint32_t skills[] = {310, 320, 330, 340};
        p.writeUint(4);
        for (uint32_t s : skills) {
            p.writeUint(s);
            p.writeUint(1);
        }
    }
    static void write_monster(korin::Packet& p, const Monster& m) {
        p.writeUint(m.oid);
        p.writeUint(m.oid);  // update index
        p.writeUint(m.sn);
        p.writeUint(m.hp);
        p.writeUint(m.hp);  // max hp
        for (uint32_t v : {60u, 10u, 60u, 10u, 0u, 0u, 0u, 0u, 0u}) p.writeUint(v);
        p.writeUint(m.spawn);
    }
    korin::Packet packet() const {
        korin::Packet p(ST_ENTER_STAGE);
        p.writeUint(scene);
        p.writeUint(1);  // players
        p.writeUint(1);
        p.writeInt(1);  // fighters
        write_player(p, partner_id, job);
        p.writeUint(static_cast<uint32_t>(rooms.size()));
        for (const auto& room : rooms) {
            p.writeUint(static_cast<uint32_t>(room.size()));
            for (const auto& wave : room) {
                p.writeUint(wave.group);
                p.writeUint(0);
                p.writeUint(static_cast<uint32_t>(wave.monsters.size()));
                for (const auto& m : wave.monsters) write_monster(p, m);
            }
        }
        return p;
    }

    // The stage's own rooms and waves from its scene record: `per_wave` monsters of each group
    // (its first spawn rows), object ids counting from 100.
    static BattleData of_stage(int scene_id, size_t per_wave = 2, uint32_t hp = 500) {
        BattleData d;
        d.scene = static_cast<uint32_t>(scene_id);
        uint32_t oid = 100;
        for (const auto& room : prop_scenes().get(scene_id).monster_list) {
            auto& r = d.rooms.emplace_back();
            for (const auto& wave : room) {
                Wave w;
                w.group = static_cast<uint32_t>(wave.group);
                const auto* group = propMonster().get(wave.group);
                for (size_t i = 0; group && i < per_wave && i < group->MonList.size(); ++i)
                    w.monsters.push_back({oid++, static_cast<uint32_t>(group->MonList[i].combatant), hp,
                                          static_cast<uint32_t>(i + 1)});
                r.push_back(w);
            }
        }
        return d;
    }
};

class FieldFixture : public DataPatchTest {
protected:
    void SetUp() override {
        DataPatchTest::SetUp();
        engine::AudioEngine::instance().setForceSilent(true);
        engine::SpriteFrameCache::instance().reset();
        KzTimerMng::clear_all_timer();
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        static const bool registered = [] {
            UICreator::register_builtin();
            KzBattleLayout::register_creators();
            UILayoutMng::add_data_layouts();
            if (!korin::Shader::isLoaded("gray")) korin::ShaderPrograms::load();
            return true;
        }();
        (void)registered;
        for (const char* f :
             {"battleui_skill_cd_timer", "battleui_hp_bar", "battleui_mp_bar", "battleui_enemy_hp_bar"})
            frame(f);
        // The own character's main partner, as the world packets leave it.
        players_ = std::make_shared<KzPlayerMng>();
        auto main = std::make_shared<KzPlayerModel>();
        main->partner_id_ = 7001;
        main->is_role_ = 1;
        players_->add_partner_model(7001, main);
        put_registry_in_session();
        g_socket() = std::make_shared<KzNetwork>();
    }
    void TearDown() override {
        if (field) field->destroy();
        field.reset();
        if (scene) scene->destroy();
        scene.reset();
        KzSession::set_member("KzPlayerMng", nullptr);
        g_socket().reset();
        KzTimerMng::clear_all_timer();
        LegacyCompat::unload();
        Log::close();
        DataPatchTest::TearDown();
    }
    // The fixture's registry as the session's KzPlayerMng member (again, after a case's own
    // session table replaced the members).
    void put_registry_in_session() {
        KzSession::set_member("KzPlayerMng", std::make_shared<KzSessionSlot<KzPlayerMng>>(players_, nullptr));
    }
    // Opens the battle log of this process and answers the step names of its "start task:"
    // lines so far (none before open_log).
    void open_log() { Log::init_with_account("field_" + std::to_string(::getpid())); }
    std::vector<std::string> started_steps() const {
        std::vector<std::string> out;
        std::ifstream in(Log::path());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("start task: ", 0) == 0) {
                std::istringstream words(line.substr(12));
                std::string name;
                words >> name;
                out.push_back(name);
            }
        return out;
    }

    static void frame(const std::string& name, int w = 64, int h = 64) {
        auto texture = engine::Texture::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255),
                                                         "mem:" + name);
        engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            name);
    }

    // A field of the stage on its battle scene, shown by the director; not yet started.
    void make_field(int scene_id) {
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, scene_id);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        field = std::make_shared<KzBattleField>(scene.get(), nullptr);
    }
    // The battle data as the socket raises it.
    void deliver(const korin::Packet& packet) {
        g_socket()->message_handler(std::make_shared<korin::Packet>(packet.getType(), packet.body()),
                                    packet.getType());
    }
    // Frames of 1/60 s until the condition holds or `seconds` passed; answers whether it held.
    bool run_until(const std::function<bool()>& done, double seconds = 30) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            driver.step(1.0 / 60);
        }
        return done();
    }
    // The defeat screens on the battle scene (one takes itself off when it closes).
    size_t defeat_screens() const {
        size_t n = 0;
        if (scene)
            for (const auto& [raw, child] : scene->children())
                n += dynamic_cast<KzBattleFailView*>(raw) != nullptr;
        return n;
    }
    std::string running_step() const {
        auto* t = field && field->task_flow_ ? field->task_flow_->running_task_ : nullptr;
        return t ? t->get_name() : "";
    }
    // Kills every monster on the floor through the own character's sender, as hits would.
    void kill_monsters() {
        for (const auto& role : std::vector(field->roles_))
            if (role->is_monster() && !role->is_dead() && role->get_oid())
                field->sender_->send(*role->get_oid(), "update_hp", {"999999"});
    }

    engine::TestDriver driver;
    std::shared_ptr<KzPlayerMng> players_;
    std::shared_ptr<KzBattleScene> scene;
    std::shared_ptr<KzBattleField> field;
};
