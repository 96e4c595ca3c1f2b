#pragma once
// A logged-in town for the leaderboard and guild tests: the world members of one session with
// the counters, the figure controller, the leaderboard and guild controllers, the own
// character in town 101, and g_socket connected to a loopback server that keeps what the
// client sends. Server messages are written as the server writes them and handed to the
// controllers' handlers through the packet table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Guild/KzGuildController.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Rank/KzRankController.hpp"
#include "tests/legacy/quest/TestShaders.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace guild_test {

using world_test::incoming;

class GuildTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        saved_center_ = g_pos_center;
        g_pos_center = {568, 320};
        KzSession::make_members({"KzCountMng", "KzFigureController", KzRankController::MEMBER,
                                 KzGuildController::MEMBER});
        ranks = kz_rank_controller();
        guild = kz_guild_controller();
        ASSERT_TRUE(ranks && guild);
        install_test_shaders();
        for (const char* frame : {"frameui_normalbutton", "frameui_tab_01", "frameui_tab_02"})
            blank_frame(frame, 120, 48);
        blank_frame("frameui_close", 64, 64);
        blank_frame("frameui_comeback", 64, 64);
        blank_frame("frameui_small_nextpage", 30, 40);
        for (const char* frame : {"guild_btn_contribution", "guild_btn_tree", "guild_btn_boss"})
            blank_frame(frame, 120, 120);
        for (const char* frame : {"guild_gold_line_left", "guild_dark_line_left", "guild_select_left"})
            blank_frame(frame, 10, 4);
        for (const char* frame : {"guild_gold_line_center", "guild_dark_line_center", "guild_select_center"})
            blank_frame(frame, 20, 4);
        own->level_ = 40;
        own->silver_ = 0;
        own->gold_ = 0;
        teleport_to(101);
        auto npcs = incoming(ST_ALL_NPC, [](korin::Packet& p) { p.writeUbyte(0); });
        controller->on_all_npc(npcs);
        settle();
    }
    void TearDown() override {
        g_pos_center = saved_center_;
        WorldTest::TearDown();
    }
    // Hands a server message to its handler in the packet table.
    void deliver(uint16_t type, const std::function<void(korin::Packet&)>& write = [](korin::Packet&) {}) {
        g_func_map().at(type)(std::make_shared<korin::Packet>(incoming(type, write)));
    }
    // Packets of the type that arrived so far.
    size_t sent(uint16_t type) {
        flush();
        return capture.count(type);
    }
    static std::string text(const std::shared_ptr<KzLabelTTF>& label) {
        return label ? label->get_string().value_or("") : "";
    }
    // Taps the centre of a widget through the engine's touch dispatch.
    void tap(KzNode& node) {
        const LegacySize size = node.get_content_size().value_or(LegacySize{});
        const LegacyPoint anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        driver.tap(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
        settle(5);
    }
    // The newest alert showing that text under the scene, if any.
    std::shared_ptr<KzAlert> alert_saying(const std::string& want) {
        std::shared_ptr<KzAlert> found;
        std::function<void(const std::shared_ptr<KzNode>&)> walk = [&](const std::shared_ptr<KzNode>& node) {
            if (!node) return;
            if (auto a = std::dynamic_pointer_cast<KzAlert>(node); a && text(a->msg_label_) == want) found = a;
            for (const auto& [raw, child] : node->children()) walk(child);
        };
        walk(mng->get_current_scene());
        return found;
    }
    // Closes every alert on screen.
    void close_alerts() {
        std::vector<std::shared_ptr<KzAlert>> all;
        std::function<void(const std::shared_ptr<KzNode>&)> walk = [&](const std::shared_ptr<KzNode>& node) {
            if (!node) return;
            if (auto a = std::dynamic_pointer_cast<KzAlert>(node)) all.push_back(a);
            for (const auto& [raw, child] : node->children()) walk(child);
        };
        walk(mng->get_current_scene());
        for (auto& a : all) a->remove_from_parent();
    }

    LegacyPoint saved_center_;
    std::shared_ptr<KzRankController> ranks;
    std::shared_ptr<KzGuildController> guild;
};

}  // namespace guild_test
