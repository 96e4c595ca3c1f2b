#pragma once
// A battle floor with real roles: the kernel of tests/legacy/battle (scheduler, timeline,
// command and collision managers) plus the battle scheduler's action manager, a world that
// turns every hit into an update_hp command on the timeline (as a local battle does), and
// one per-frame callback that updates every element in arrival order. Frames go through the
// timeline, as in a battle: due commands first, then 20 ms of battle time.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/core/Scene.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleWorld.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "src/legacy/Data/actions/KzActionModelMng.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/legacy/battle2/BattleFloorFixture.hpp"

struct RoleBattle : BattleFloor, KzBattleRoleWorld {
    RoleBattle() {
        KzBattleSkill::launch_counter() = 0;
        scheduler->schedule(
            [this](double dt) {
                auto list = elements;  // a removal during the walk must not change it
                for (auto* e : list)
                    if (!e->destroyed_) e->update(dt);
            },
            0);
    }
    ~RoleBattle() override {
        for (auto& r : roles) r->destroy();
    }

    // A fighter of model `kind` with plain combat values; `symbols` are its skill symbols.
    std::shared_ptr<KzBattleRole> add(int64_t oid, int kind, int team, double x, double z,
                                      std::vector<int64_t> symbols = {210, 220, 230, 310}, bool jump = true) {
        auto model = std::make_unique<KzAttackerModel>(this, nullptr);
        model->set_oid(oid);
        model->kid_ = kind;
        model->team_id_ = team;
        model->jump_ = jump;
        model->skill_symbols_ = std::move(symbols);
        model->hp_ = model->max_hp_ = 1000;
        model->melee_atk_ = 120;
        model->magic_atk_ = 150;
        model->melee_def_ = 20;
        model->magic_def_ = 30;
        model->set_type(0);
        model->update_idx_ = static_cast<int>(oid);
        auto role = KzBattleRole::create(oid, model.get());
        models.push_back(std::move(model));
        role->set_scheduler(scheduler);
        role->set_action_manager(actions);
        role->set_world(this);
        commands.register_role(role);
        collision.register_role(role);
        role->set_position(x, z);
        driver.scene()->addChild(role->core());  // actions step on running nodes only
        roles.push_back(role);
        elements.push_back(role.get());
        return role;
    }

    // A command text as the timeline runs it, due in the next frame.
    void command(const KzBattleRole& role, const std::string& name, std::vector<std::string> args = {}) {
        timeline.insert({0, {name, *role.get_oid(), std::move(args)}});
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame_no;
            timeline.update(20);
        }
    }

    // ---- KzBattleRoleWorld ----
    void show_hurt_effect(int64_t hurt, std::optional<double>, KzBattleRole&) override {
        shown.push_back(hurt);
    }
    void send_hp(KzBattleRole&, KzBattleRole& victim, int64_t hurt) override {
        timeline.insert({0, {"update_hp", *victim.get_oid(), {std::to_string(hurt)}}});
    }
    void check_end(KzBattleRole& role) override { ended.push_back(*role.get_oid()); }
    void update_enemy_hp_display(KzBattleRole&) override {}
    void show_dead_effect(KzBattleRole& role, double) override { dead_effects.push_back(*role.get_oid()); }
    void remove_role(KzBattleRole& role) override {
        removed.push_back(*role.get_oid());
        std::erase(elements, static_cast<KzBattleElement*>(&role));
    }
    void add_element(KzBattleElement& element) override {
        elements.push_back(&element);
        driver.scene()->addChild(element.core());
    }
    void show_message(const std::string& text) override { messages.push_back(text); }

    std::vector<std::unique_ptr<KzAttackerModel>> models;
    std::vector<std::shared_ptr<KzBattleRole>> roles;
    std::vector<KzBattleElement*> elements;
    std::vector<int64_t> shown, ended, dead_effects, removed;
    std::vector<std::string> messages;
};

// A model file written for one test under a model id of its own, found before the packaged
// files; the caches forget it afterwards.
class ScratchModel {
public:
    ScratchModel(int kind, const nlohmann::json& doc) : kind_(kind) {
        // Per process too: ctest runs tests in parallel processes that may use the same id.
        dir_ = std::filesystem::temp_directory_path() /
               ("kz_battle3_" + std::to_string(kind) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "legacy/Data/actions");
        std::ofstream(dir_ / KzActionModelMng::file_name(kind)) << doc.dump();
        auto& files = engine::FileUtils::instance();
        saved_ = files.searchPaths();
        files.addSearchPath(dir_.string() + "/", true);
        KzBattleAnimationMng::purge();
        KzActionModelMng::purge();
    }
    ~ScratchModel() {
        engine::FileUtils::instance().setSearchPaths(saved_);
        KzBattleAnimationMng::purge();
        KzActionModelMng::purge();
        std::filesystem::remove_all(dir_);
    }
    // A packaged model file as JSON.
    static nlohmann::json packaged(int kind) {
        return nlohmann::json::parse(
            *engine::FileUtils::instance().readText(KzActionModelMng::file_name(kind)));
    }

private:
    int kind_;
    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};
