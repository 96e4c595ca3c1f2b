// The position editor as a developer meets it in the running client: started with the
// settings use_ui_editor=1 and edit_all=1, every town scene carries the editor bar; "Start"
// shows the bar and the drag handles, dragging a handle moves its element and records the
// new place, "save" writes the screen's table into the writable content folder and "Stop"
// hides everything again. Without the settings nothing of the editor exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Editor/KzLayerEditor.hpp"
#include "src/legacy/Editor/KzUIEditor.hpp"
#include "src/legacy/Editor/KzUIEditorView.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int TOWN = 101;
constexpr int EDITOR_TAG = 9999;

std::shared_ptr<KzUIEditor> store() {
    return KzSession::get<KzUIEditor>("KzUIEditor");
}

// The town scene's child of the editor's tag, when it is the bar.
std::shared_ptr<KzUIEditorView> bar_on_scene() {
    auto mng = kz_scene_mng();
    auto scene = mng ? mng->get_current_scene() : nullptr;
    if (!scene) return nullptr;
    for (const auto& [raw, child] : scene->children())
        if (child->core_ && child->core_->getTag() == EDITOR_TAG)
            return std::dynamic_pointer_cast<KzUIEditorView>(child);
    return nullptr;
}

// Every drag handle under the node.
void handles_under(const std::shared_ptr<KzNode>& node, std::vector<std::shared_ptr<KzLayerEditor>>& out) {
    if (auto handle = std::dynamic_pointer_cast<KzLayerEditor>(node)) out.push_back(handle);
    for (const auto& [raw, child] : node->children()) handles_under(child, out);
}

std::vector<std::shared_ptr<KzLayerEditor>> scene_handles() {
    std::vector<std::shared_ptr<KzLayerEditor>> out;
    if (auto mng = kz_scene_mng())
        if (auto scene = mng->get_current_scene()) handles_under(scene, out);
    return out;
}

class Editor : public ::testing::Test {
protected:
    void enter(const std::vector<std::string>& arguments) {
        kztest::WorldSeed seed(servers.gameData());
        const int64_t own = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.starter_items(own);
        seed.level(own, 29);
        seed.finished(own, 23);
        ASSERT_TRUE(servers.start()) << servers.error();
        ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN, arguments));
        client.runFor(1);
    }

    e2e::LocalServers servers;
    e2e::GameClient client;
};

TEST_F(Editor, SwitchedOnTheBarDragsSavesAndStops) {
    enter({"--use_ui_editor=1", "--edit_all=1"});
    auto bar = bar_on_scene();
    ASSERT_TRUE(bar) << client.describeScreen();
    EXPECT_EQ(bar->core_->getLocalZOrder(), 9999);
    ASSERT_TRUE(store() && store()->get_enable() && store()->is_edit_all());
    // Idle: only the start button shows; the handles are hidden and take no touch.
    EXPECT_FALSE(*bar->bg_->get_is_visible());
    const auto handles = scene_handles();
    ASSERT_FALSE(handles.empty());
    for (const auto& h : handles) EXPECT_FALSE(*h->get_is_visible());
    ASSERT_TRUE(client.screenshot("editor-idle"));

    ASSERT_TRUE(client.tapCaption("Start"));
    EXPECT_TRUE(store()->is_running());
    EXPECT_TRUE(*bar->bg_->get_is_visible());
    for (const auto& h : handles) EXPECT_TRUE(*h->get_is_visible());
    EXPECT_NE(client.findCaption("Stop"), nullptr);

    // With every element unlocked the bar itself has a handle over its whole face. Drag it by
    // a free spot 40 points right and 20 down: the bar follows, the store records its new
    // place (the view is no feature window: no view offset) and the bar names it.
    auto bg = bar->bg_;
    auto handle = std::dynamic_pointer_cast<KzLayerEditor>(bg->get_editor_layer());
    ASSERT_TRUE(handle);
    const LegacyPoint before = bg->get_point_position();
    // A free spot of the bar: below "save", beside the colour field.
    const engine::Vec2 from = bg->core_->convertToWorldSpace(engine::Vec2(860, 12));
    client.tapAt(from, *bg->core_,
                 {engine::Vec2(from.x + 20, from.y - 10), engine::Vec2(from.x + 40, from.y - 20)});
    client.runFor(0.2);
    const LegacyPoint after = bg->get_point_position();
    EXPECT_NEAR(after.x, before.x + 40, 1);
    EXPECT_NEAR(after.y, before.y - 20, 1);
    EXPECT_EQ(store()->get_cur_node(), bg);
    EXPECT_EQ(bar->moudle_ttf_->get_string(), "editor");
    EXPECT_EQ(bar->name_ttf_->get_string(), "bg");
    const auto stored = store()->get_pos("editor", "bg");
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->x, after.x, 1);
    EXPECT_NEAR(stored->y, after.y, 1);
    ASSERT_TRUE(client.screenshot("editor-running"));

    // "save" writes the bar's table into the writable content, where the next run loads it.
    ASSERT_TRUE(client.tapCaption("save"));
    const fs::path saved = fs::path(client.writable().content()) / "legacy/Data/ui/prop_ui_editor.json";
    ASSERT_TRUE(fs::exists(saved));
    const auto table = nlohmann::json::parse(std::ifstream(saved));
    EXPECT_NEAR(table.at("bg").at("x").get<double>(), stored->x, 1e-9);
    EXPECT_NEAR(table.at("bg").at("y").get<double>(), stored->y, 1e-9);
    EXPECT_TRUE(table.contains("x_field"));  // the whole table, not just the element moved

    ASSERT_TRUE(client.tapCaption("Stop"));
    EXPECT_FALSE(store()->is_running());
    EXPECT_FALSE(*bar->bg_->get_is_visible());
    for (const auto& h : handles) EXPECT_FALSE(*h->get_is_visible());
    EXPECT_NE(client.findCaption("Start"), nullptr);
}

TEST_F(Editor, SwitchedOffNothingOfItExists) {
    enter({});
    EXPECT_FALSE(bar_on_scene());
    EXPECT_TRUE(scene_handles().empty());
    ASSERT_TRUE(store());
    EXPECT_FALSE(store()->get_enable());
    EXPECT_FALSE(KzUpcall<KzEditorOverlay>::get());
    EXPECT_EQ(client.findCaption("Start"), nullptr);
}

}  // namespace
