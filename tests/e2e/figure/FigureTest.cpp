// The character's things as a player meets them, against the real local game server: a role
// in town opens its character sheet from the HUD, looks at its bag and attributes, equips a
// weapon from the bag (its combat power changes and the HUD's forge button wears its badge),
// strengthens it in the forge opened from the HUD (the server takes the silver and
// keeps the new level), sets a gem into it, looks at the engrave page, puts the costume on and
// off from its window, and views another player's sheet from the menu that a tap on that player's figure in town opens.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Dress/KzDressController.hpp"
#include "src/legacy/Dress/KzDressView.hpp"
#include "src/legacy/Figure/KzAtrrView.hpp"
#include "src/legacy/Figure/KzBagView.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Figure/KzOtherAtrrView.hpp"
#include "src/legacy/Figure/KzOtherFigureView.hpp"
#include "src/legacy/Figure/KzOtherPartnerView.hpp"
#include "src/legacy/Figure/KzPartnerView.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Stove/KzEngraveView.hpp"
#include "src/legacy/Stove/KzInlayView.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"
#include "src/legacy/Stove/KzStoveStrengthenView.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/TestClient.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int TOWN = 101;
constexpr int WEAPON_SLOT = 3;

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

// A second player on its own connection: logs its role in and joins the world, where it
// stands in view of the own character.
class StandingPlayer {
public:
    StandingPlayer(int port, std::string account) : link_(port), account_(std::move(account)) {}

    bool join() {
        korin::Packet list(PT_GET_PLAYERLIST);
        list.writeString(account_);
        list.writeString("");
        list.writeByte(0);
        link_.sendBytes(list.encode());
        auto roles = next(ST_LOGIN_QUEST_ROLE);
        if (!roles) return false;
        korin::PacketReader in(*roles);
        if (in.readInt() < 1) return false;
        korin::Packet login(PT_LOGIN_ROLE);
        login.writeInt(in.readInt());
        login.writeString(account_);
        link_.sendBytes(login.encode());
        if (!next(ST_ENTER_SCENE)) return false;
        link_.sendBytes(korin::Packet(PT_JOIN_GAME).encode());
        return next(ST_JOIN_GAME_END).has_value();
    }

private:
    std::optional<korin::Packet> next(uint16_t type) {
        for (int i = 0; i < 60; ++i) {
            auto p = link_.receive(2000ms);
            if (!p) return std::nullopt;
            if (p->getType() == type) return p;
        }
        return std::nullopt;
    }

    kztest::TestClient link_;
    std::string account_;
};

class Figure : public ::testing::Test {
protected:
    void SetUp() override {
        kztest::WorldSeed seed(servers.gameData());
        own_ = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.level(own_, 20);
        seed.finished(own_, 23);
        // The kit names its items by their constants, which the item table defines.
        ASSERT_FALSE(propItem().rows().empty());
        ASSERT_TRUE(KzIdConst::resolve("II_EQUIP_WEAPON_QINGFENG_06").has_value());
        seed.growth_kit(own_);
        other_ = seed.role("bajie", "八戒", 2, TOWN, 14, 12);
        seed.level(other_, 33);
        seed.growth_kit(other_);
        ASSERT_TRUE(servers.start()) << servers.error();
    }

    void enter_town() {
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
        ASSERT_TRUE(client.runUntil(
            [&] {
                auto mng = kz_scene_mng();
                auto s = mng ? mng->get_current_scene() : nullptr;
                auto figure = kz_figure_controller();
                return s && s->scene_index_ == SCENE_GAME_CITY && s->get_scene_id() == TOWN &&
                       !s->aoi_lock_ && KzLayerMap::current() && KzLayerMap::current()->player_owner_ &&
                       figure && !figure->get_bag_item_list().empty();
            },
            "town 101 with the bag", 20));
    }

    // The role's things as the server keeps them now (a fresh reader each time, so no earlier
    // read holds an old snapshot).
    kztest::WorldSeed stored() { return kztest::WorldSeed(servers.gameData()); }

    std::shared_ptr<KzPlayerModel> main_partner() const {
        auto p = players();
        return p ? p->get_main_partner_model() : nullptr;
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
    int64_t own_ = 0, other_ = 0;
};

TEST_F(Figure, EquipStrengthenAndInlayFromTheSheetAndTheForge) {
    enter_town();
    auto figure = kz_figure_controller();
    auto main = main_partner();
    ASSERT_TRUE(figure && main);
    // The sheet, from the HUD's "人物背包" button.
    ASSERT_TRUE(client.tap("人物背包"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            return figure->figure_view_ && figure->figure_view_->bag_layer_ &&
                   figure->figure_view_->bag_layer_->is_laid_out();
        },
        "the laid-out bag"));
    auto view = figure->figure_view_;
    ASSERT_TRUE(client.screenshot("figure-sheet"));
    // The money boxes' icons are drawn large enough for their glyphs to read.
    EXPECT_EQ(client.picturesLowerThan({"frameui_silver", "frameui_gold", "frameui_bindgold"}, 20), "");

    // The weapon from its bag cell: its tip, then "装备".
    int cell = 0;
    for (const auto& [c, item] : figure->get_bag_item_list())
        if (item && item->id_ == KzIdConst::resolve("II_EQUIP_WEAPON_QINGFENG_06").value_or(-1)) cell = c;
    ASSERT_GT(cell, 0);
    const std::string cell_name = "bag_cell_" + std::to_string(cell);
    const int gs_before = main->get_gs().value_or(0);
    ASSERT_TRUE(client.tap(cell_name));
    ASSERT_TRUE(
        client.runUntil([&] { return client.find("tips_action_装备") != nullptr; }, "the weapon's tip"));
    ASSERT_TRUE(client.screenshot("bag"));
    ASSERT_TRUE(client.tap("tips_action_装备"));
    ASSERT_TRUE(
        client.runUntil([&] { return main->equip_list_.count(WEAPON_SLOT) != 0; }, "the weapon worn"));
    ASSERT_TRUE(
        client.runUntil([&] { return main->get_gs().value_or(0) != gs_before; }, "the new combat power"));
    EXPECT_EQ(text_of(view->partner_layer_->gs_ttf_), std::to_string(main->get_gs().value_or(0)));
    EXPECT_TRUE(view->partner_layer_->equip_button_list_.count(WEAPON_SLOT));
    EXPECT_FALSE(view->bag_layer_->icons_.count(cell));
    ASSERT_TRUE(stored().worn(own_, WEAPON_SLOT).has_value());

    // The attributes.
    ASSERT_TRUE(client.tap("figure_tab_attr"));
    ASSERT_TRUE(
        client.runUntil([&] { return view->attr_layer_ && view->attr_layer_->value_labels_.size() == 10; },
                        "the attributes"));
    ASSERT_TRUE(client.screenshot("attributes"));
    ASSERT_TRUE(client.tap("figure_close"));
    ASSERT_TRUE(client.runUntil([&] { return !figure->figure_view_; }, "the sheet closed"));

    // The worn weapon can take a strengthen step: the HUD's forge button wears its badge.
    auto layers = kz_layer_mng();
    auto hud = layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
    ASSERT_TRUE(hud && hud->bottom_ui_button_);
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto badge = hud->bottom_ui_button_->badge(KzUISystemBottom::STOVE_ROW);
            return badge && badge->get_is_visible().value_or(false);
        },
        "the forge button's badge"));

    // The forge, from the HUD's "神兵" button: the weapon's strengthen page.
    auto stove = kz_stove_controller();
    ASSERT_TRUE(stove);
    ASSERT_TRUE(client.tap("神兵"));
    ASSERT_TRUE(
        client.runUntil([&] { return stove->stove_view_ && !stove->is_first_load_; }, "the hole records"));
    auto forge = stove->stove_view_;
    ASSERT_TRUE(client.screenshot("forge-strengthen"));
    // The silver beside the owner's amount and beside the cost is drawn large enough for its
    // glyph to read.
    const auto moneyReads = [&](const char* page, std::size_t count) {
        const auto icons = client.findPictures("frameui_silver");
        EXPECT_EQ(icons.size(), count) << page;
        for (const auto& icon : icons) EXPECT_GE(e2e::GameClient::worldBox(*icon).size.height, 20) << page;
    };
    moneyReads("strengthen", 2);
    const int64_t silver_before = stored().silver(own_);
    ASSERT_TRUE(client.tap("stove_strengthen_btn"));
    ASSERT_TRUE(client.runUntil([&] { return main->equip_list_[WEAPON_SLOT]->strengthen_level_ == 2; },
                                "the strengthened weapon"));
    EXPECT_EQ(stored().worn(own_, WEAPON_SLOT)->strengthen, 2);
    EXPECT_EQ(stored().silver(own_), silver_before - 700);
    EXPECT_EQ(text_of(forge->strengthen_layer_->src_level_ttf_), "2级");

    // A gem into the weapon's first hole.
    ASSERT_TRUE(client.tap("stove_tab_inlay"));
    ASSERT_TRUE(client.runUntil(
        [&] { return forge->inlay_layer_ && forge->inlay_layer_->button1_->get_enable(); }, "an open hole"));
    ASSERT_TRUE(client.screenshot("forge-inlay"));
    moneyReads("inlay", 3);
    ASSERT_TRUE(client.tap("stove_inlay_btn1"));
    ASSERT_TRUE(
        client.runUntil([&] { return main->equip_list_[WEAPON_SLOT]->hole(1)->id_ != 0; }, "the gem set"));
    EXPECT_EQ(stored().worn(own_, WEAPON_SLOT)->holes[0], main->equip_list_[WEAPON_SLOT]->hole(1)->id_);

    ASSERT_TRUE(client.tap("stove_tab_engrave"));
    ASSERT_TRUE(client.runUntil([&] { return forge->engrave_layer_ != nullptr; }, "the engrave page"));
    client.step(10);
    ASSERT_TRUE(client.screenshot("forge-engrave"));
    ASSERT_TRUE(client.tap("stove_close"));
    ASSERT_TRUE(client.runUntil([&] { return !stove->stove_view_; }, "the forge closed"));

    // The costume window, from its controller (no screen leads to it): "兑换" puts the costume
    // on at the server, "升星" takes it off.
    auto dress = kz_dress_controller();
    ASSERT_TRUE(dress);
    dress->open_view();
    ASSERT_TRUE(client.runUntil([&] { return dress->view_ && !dress->view_->load_; }, "the costume window"));
    ASSERT_TRUE(client.screenshot("costume"));
    ASSERT_FALSE(stored().dressed(own_));
    ASSERT_TRUE(client.tapCaption("兑换"));
    ASSERT_TRUE(client.runUntil([&] { return stored().dressed(own_); }, "the costume worn at the server"));
    ASSERT_TRUE(client.tapCaption("升星"));
    ASSERT_TRUE(client.runUntil([&] { return !stored().dressed(own_); }, "the costume put away at the server"));
    ASSERT_TRUE(client.tap("dress_close"));
    ASSERT_TRUE(client.runUntil([&] { return !dress->view_; }, "the costume window closed"));
}

TEST_F(Figure, TappingAnotherPlayersFigureOpensTheirSheet) {
    enter_town();
    StandingPlayer bajie(servers.gamePort(), "bajie");
    ASSERT_TRUE(bajie.join());
    std::shared_ptr<KzPlayer> seen;
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto p = players();
            auto f = p ? p->get_player_by_pid(static_cast<int>(other_)) : nullptr;
            seen = f ? std::dynamic_pointer_cast<KzPlayer>(f->get_figure_node()) : nullptr;
            return seen != nullptr;
        },
        "the other player's figure"));
    client.step(30);
    const LegacyPoint at = seen->convert_to_world_space({0, 40}).value_or(LegacyPoint{});
    client.tapAt(engine::Vec2(static_cast<float>(at.x), static_cast<float>(at.y)), *seen);
    // The tap opens the menu on that player; its "查看信息" asks for the sheet.
    ASSERT_TRUE(client.runUntil([&] { return client.find("mutual_2") != nullptr; }, "the player menu"));
    ASSERT_TRUE(client.tap("mutual_2"));
    auto figure = kz_figure_controller();
    ASSERT_TRUE(
        client.runUntil([&] { return figure->other_details_view_ != nullptr; }, "the other player's sheet"));
    auto sheet = figure->other_details_view_;
    ASSERT_TRUE(
        client.runUntil([&] { return sheet->attr_layer_->value_labels_.size() == 10; }, "its attributes"));
    EXPECT_EQ(text_of(sheet->partner_layer_->name_ttf_), "八戒");
    EXPECT_EQ(text_of(sheet->partner_layer_->level_ttf_), "LV 33");
    ASSERT_TRUE(client.screenshot("other-figure"));
    ASSERT_TRUE(client.tap("other_figure_close"));
}

}  // namespace
