/*
 * Connects the code under test to objects the test controls: the dispatcher and registry are
 * reached through KzSession, the stage through KzUpcall. FakeStage answers from public fields,
 * builds FakeFigures on request and records the players and power values it is given. Figures and
 * the map layer carry real engine nodes, so parents and z-orders can be checked directly.
 */
#pragma once
// A session for the attribute and registry tests: its dispatcher and registry members, and a
// stage whose scene, map layer and figure makers the test chooses. The session is cleared again
// afterwards so no test sees another's.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"

// A display object with an engine node, so positions and z-orders are real.
inline std::shared_ptr<KzNode> make_node(double x = 0, double y = 0) {
    auto n = std::make_shared<KzNode>();
    n->set_core(engine::Node::create());
    n->set_position(x, y);
    return n;
}

class FakeFigure : public KzMapFigure {
public:
    // Either id may be empty, and the node's x stays 0 because only y is passed in.
    FakeFigure(std::optional<int> id, std::optional<int> objid, double y = 0)
        : id_(id), objid_(objid), node_(make_node(0, y)) {}
    std::shared_ptr<KzNode> get_figure_node() override { return node_; }
    std::optional<int> get_figure_id() const override { return id_; }
    std::optional<int> get_figure_objid() const override { return objid_; }

    std::optional<int> id_, objid_;
    std::shared_ptr<KzNode> node_;
};

class FakeMapLayer : public KzMapLayerView {
public:
    std::shared_ptr<KzNode> get_player_layer() override { return player_layer_; }
    // Puts the figure on the player layer and files it by object id. Figures without an object id
    // share key 0, so a second one replaces the first in the table.
    void add_npc(const std::shared_ptr<KzMapFigure>& npc) override {
        player_layer_->add_child(npc->get_figure_node());
        npcs_[npc->get_figure_objid().value_or(0)] = npc;
    }
    NpcTable& get_npcs() override { return npcs_; }

    std::shared_ptr<KzNode> player_layer_ = make_node();
    NpcTable npcs_;
};

class FakeStage : public KzWorldStage {
public:
    bool is_town_on_screen() const override { return town; }
    double scene_height() const override { return height; }
    std::shared_ptr<KzMapLayerView> map_layer() const override { return map; }
    std::shared_ptr<KzMapFigure> make_player_figure(const std::shared_ptr<KzPlayerModel>& m) override {
        // The figure starts at the pixel y of its record, which itself depends on the scene height
        // this stage reports.
        return std::make_shared<FakeFigure>(m->player_id_, m->objid_, m->get_pixel_position().y);
    }
    std::shared_ptr<KzMapFigure> make_npc_figure(const std::shared_ptr<KzNpcModel>& m) override {
        return std::make_shared<FakeFigure>(m->id_, m->objid_);
    }
    void add_nearby_player(const std::shared_ptr<KzPlayerModel>& m) override { nearby.push_back(m); }
    void update_power_record(int v) override { power_records.push_back(v); }

    // The defaults describe a town on screen, 640 pixels (16 rows of 40) high, with a map layer.
    // The getters read these fields at each call, so a test can change them midway or set map to
    // null.
    bool town = true;
    double height = 640;
    std::shared_ptr<FakeMapLayer> map = std::make_shared<FakeMapLayer>();
    std::vector<std::shared_ptr<KzPlayerModel>> nearby;
    std::vector<int> power_records;
};

class WorldFixture : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the dispatcher and registry
    // already exist when they are handed to the session. Clearing first drops whatever a test
    // outside this fixture left there.
    WorldFixture() {
        KzSession::clear();
        KzSession::set_member("KzDispacher",
                              std::make_shared<KzSessionSlot<KzDispacher>>(dispacher, nullptr));
        KzSession::set_member("KzPlayerMng", std::make_shared<KzSessionSlot<KzPlayerMng>>(players, nullptr));
    }
    // The body runs before the members are destroyed, so the session lets go of them first.
    ~WorldFixture() override { KzSession::clear(); }

    std::shared_ptr<KzDispacher> dispacher = std::make_shared<KzDispacher>();
    std::shared_ptr<KzPlayerMng> players = std::make_shared<KzPlayerMng>();
    std::shared_ptr<FakeStage> stage = std::make_shared<FakeStage>();
    // Holds only a raw pointer, so it must stay declared after stage: it is then built once the
    // stage exists and destroyed before the stage is released.
    KzUpcall<KzWorldStage>::Scoped stage_stand_in{stage.get()};
};
