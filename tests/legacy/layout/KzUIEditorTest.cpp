/*
 * Checks the store of saved screen positions in its two modes: read-only, where nodes are placed
 * from JSON tables, and editing, where moved nodes write back into them. A node's set_editor()
 * records its names, finds the session's store and takes position and colour from the matching
 * entry. The tables live in the module cache, not in a single store, so tests drop the cached
 * results when they need a fresh load. Because the store reads its switch and its modules while it
 * is constructed, patches, settings and log captures have to come before it.
 */
#include <gtest/gtest.h>

#include "EditorFixture.hpp"
#include "platform/native/Settings.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Editor/KzLayerEditor.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

namespace {

using KzUIEditorTest = EditorFixture;

TEST_F(KzUIEditorTest, LoadsEveryListedModuleAndSharesTablesAcrossSessions) {
    // The capture starts before the store exists, since the loading line is written during
    // construction.
    engine::LogCapture log;
    auto first = make_store();
    EXPECT_TRUE(log.contains("loading:Data/ui/prop_ui_editor"));
    for (const char* m : {"skill", "hook", "rank", "pvp_reward_view", "destiny", "editor"})
        EXPECT_TRUE(first->data().count(m)) << m;
    ASSERT_TRUE(first->get_pos("editor", "bg"));
    // Changes the table through the first store; the second one below must see it, because both
    // hold the same cached table and not copies.
    entries(*first, "skill", R"({"icon":{"x":5,"y":6}})");
    auto second = make_store();
    EXPECT_EQ(second->get_pos("skill", "icon"), (LegacyPoint{5, 6}));
    EXPECT_FALSE(second->get_enable());
    EXPECT_FALSE(second->is_running());
}

TEST_F(KzUIEditorTest, AnUnloadableListedModuleGivesAnEmptyTable) {
    // Both files are written before the store is made. "broken" is listed but gets no file here,
    // and "badentry" has a text where a number belongs.
    patch("ui/prop_ui_map", R"({"modules":["skill","broken","badentry"]})");
    patch("ui/prop_ui_badentry", R"({"icon":{"x":"left","y":1}})");
    engine::LogCapture log;
    auto store = make_store();
    // The module stays in the store with an empty table, so at() finds it and later lookups simply
    // miss.
    EXPECT_TRUE(store->data().at("broken")->empty());
    EXPECT_TRUE(store->data().at("badentry")->empty());
    EXPECT_TRUE(log.contains("prop_ui_badentry.json: field icon.x"));
}

TEST_F(KzUIEditorTest, ReadingAnswersEntriesSizesAndNothing) {
    auto store = make_store();
    entries(*store, "rank", R"({"a":{"x":1,"y":2,"width":30,"height":40},"b":{"x":1,"y":2}})");
    // Three answers are told apart: an object with both sizes, an empty object when the entry is
    // missing or has no size, and no value at all when the module is unknown.
    EXPECT_EQ(*store->get_size("rank", "a"), (nlohmann::json{{"width", 30}, {"height", 40}}));
    EXPECT_TRUE(store->get_size("rank", "b")->empty());
    EXPECT_TRUE(store->get_size("rank", "zzz")->empty());
    EXPECT_FALSE(store->get_size("nomodule", "a").has_value());
    EXPECT_FALSE(store->get_pos("rank", "zzz").has_value());
    // A lookup in an unknown module creates it, in memory only while the editor is off.
    EXPECT_EQ(store->get_node_data("brand_new", "x"), nullptr);
    EXPECT_TRUE(store->data().count("brand_new"));
    // The fixture's save folder ends in "saved_", which therefore becomes the start of the file
    // name.
    EXPECT_FALSE(fs::exists(dir_.string() + "/saved_prop_ui_brand_new.json"));
}

// Covers where a node lands: single entries, group items by index, the shift under a KzLayerView
// parent, and a missing entry.
TEST_F(KzUIEditorTest, SetEditorPlacementTable) {
    auto store = make_store();
    driver.director().getView().setFrameSize(1920, 1080);
    driver.director().getView().setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
    // Gives the 88 that the KzLayerView rows carry: 120 + 88 = 208 and 300 + 88 = 388. Under a
    // KzNode parent nothing is added.
    store->update_view_offset(2040, 640);
    ASSERT_EQ(store->get_view_offset_x(), 88);
    ASSERT_EQ(store->get_view_offset_y(), 0);
    // "row" has no step and moves 100 to the right per index. "col" has its own, so its third item
    // stands at y = 20 + 2 * -30 = -40.
    entries(*store, "hook", R"({"title":{"x":120,"y":300},"row":{"x":100,"y":50},
                                "col":{"x":10,"y":20,"dx":0,"dy":-30}})");
    struct Case {
        const char* parent;
        const char* name;
        int index;  // 0: set_editor
        LegacyPoint expected;
    } cases[] = {
        {"KzLayerView", "title", 0, {208, 300}}, {"KzNode", "title", 0, {120, 300}},
        {"KzNode", "row", 1, {100, 50}},         {"KzNode", "row", 2, {200, 50}},
        {"KzNode", "row", 3, {300, 50}},         {"KzLayerView", "row", 3, {388, 50}},
        {"KzNode", "col", 3, {10, -40}},         {"KzNode", "missing", 0, {7, 8}},
    };
    for (const auto& k : cases) {
        auto placed = under(k.parent);
        // A recognisable start position, so that the missing entry can be seen to leave the node
        // where it was.
        placed.node->set_position(7, 8);
        if (k.index == 0)
            placed.node->set_editor("hook", k.name);
        else
            placed.node->set_editor_group("hook", k.name, k.index);
        EXPECT_EQ(placed.node->get_point_position(), k.expected)
            << k.parent << " " << k.name << " " << k.index;
        // The names are recorded even when no entry was found.
        EXPECT_EQ(placed.node->get_edit_name(), k.name);
        EXPECT_EQ(placed.node->get_module_name(), "hook");
        EXPECT_EQ(placed.node->get_editor_layer(), nullptr);  // editor off: no handle
    }
}

// The expected offsets equal half of what the design size has beyond 960 x 640: (1136 - 960) / 2 =
// 88 across and (720 - 640) / 2 = 40 up.
TEST_F(KzUIEditorTest, ViewOffsetTable) {
    struct Case {
        double frame_w, frame_h, scene_w, scene_h, design_w, design_h, ox, oy;
    } cases[] = {
        {1920, 1080, 2040, 640, 1136, 640, 88, 0},
        {960, 640, 960, 640, 960, 640, 0, 0},
        {960, 720, 960, 1000, 960, 720, 0, 40},
    };
    auto store = make_store();
    // Until update_view_offset() is called the offset is zero both ways.
    EXPECT_EQ(store->get_view_offset_x(), 0);
    EXPECT_EQ(store->get_view_offset_y(), 0);
    for (const auto& k : cases) {
        driver.director().getView().setFrameSize(k.frame_w, k.frame_h);
        driver.director().getView().setDesignResolutionSize(k.design_w, k.design_h,
                                                            engine::ResolutionPolicy::EXACT_FIT);
        store->update_view_offset(k.scene_w, k.scene_h);
        EXPECT_EQ(store->get_view_offset_x(), k.ox) << k.scene_w;
        EXPECT_EQ(store->get_view_offset_y(), k.oy) << k.scene_w;
    }
}

// For a button the colour goes to the label and the picture keeps its own; a plain node is tinted
// itself.
TEST_F(KzUIEditorTest, ColourIdTintsAButtonsLabelNotItsPicture) {
    frame("pic", 80, 40);
    auto store = make_store();
    entries(*store, "skill", R"({"learn":{"x":10,"y":10,"color_id":9},"plain":{"x":1,"y":1,"color_id":3}})");
    auto holder = std::make_shared<KzNode>();
    holder->set_core(engine::Node::create());
    auto button =
        holder->add_button("frame", "pic", [] {}, 0, std::string("learn"), 20.0, std::nullopt, {0, 0});
    ASSERT_TRUE(button && button->label_);
    // Taken before set_editor(), to compare with afterwards.
    const auto picture_colour = button->get_color();
    ASSERT_TRUE(store->get_node_data("skill", "learn")) << store->data().at("skill")->dump();
    ASSERT_TRUE(button->core_);
    button->set_editor("skill", "learn");
    EXPECT_EQ(button->get_point_position(), (LegacyPoint{10, 10}));
    EXPECT_EQ(button->label_->get_color(), KzColor::create(9));
    EXPECT_EQ(button->get_color(), picture_colour);
    // The id is kept on the button although the label wears the colour.
    EXPECT_EQ(button->color_id_, 9);

    auto placed = under("KzNode");
    placed.node->set_editor("skill", "plain");
    EXPECT_EQ(placed.node->get_color(), KzColor::create(3));
}

// No store is made and the fixture has cleared the session, so there is nothing to take a position
// from.
TEST_F(KzUIEditorTest, WithoutAStoreSetEditorOnlyRecordsTheNames) {
    auto placed = under("KzNode");
    placed.node->set_position(3, 4);
    placed.node->set_editor("skill", "icon");
    EXPECT_EQ(placed.node->get_point_position(), (LegacyPoint{3, 4}));
    EXPECT_EQ(placed.node->get_edit_name(), "icon");
}

TEST_F(KzUIEditorTest, SerializeLiterals) {
    // The output is Lua table text: keys in brackets, and a comma and line break after each pair.
    // Arrays count from 1, so the first element is written as [1].
    EXPECT_EQ(serialize(nlohmann::json{{"x", 1}}), "{\n[\"x\"]=1,\n}");
    EXPECT_EQ(serialize(true), "true");
    EXPECT_EQ(serialize(1.5), "1.5");
    EXPECT_EQ(serialize("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
    EXPECT_EQ(serialize(nlohmann::json::array({7})), "{\n[1]=7,\n}");
    // Caught by hand because the message is checked along with the type; getting past the call is
    // reported as a failure.
    try {
        serialize(nullptr);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "can not serialize a nil type.");
    }
}

// ---- the editor switched on ----

TEST_F(KzUIEditorTest, EditorOnAttachesHandlesThatStartShowsAndHides) {
    // The switch must be on before set_editor() runs, as that is when the handle is attached.
    auto store = make_store(true);
    entries(*store, "rank", R"({"title":{"x":50,"y":60,"width":30,"height":20}})");
    auto placed = under("KzNode");
    placed.node->set_content_size(40, 40);
    placed.node->set_editor("rank", "title");
    auto handle = std::dynamic_pointer_cast<KzLayerEditor>(placed.node->get_editor_layer());
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->get_parent(), placed.node);
    // The handle takes the 30 x 20 of the entry, not the node's own 40 x 40.
    EXPECT_EQ(*handle->get_content_size(), (LegacySize{30, 20}));
    EXPECT_TRUE(store->is_registered(*placed.node));
    // Handles start hidden; start(true) and start(false) then switch them.
    EXPECT_FALSE(*handle->get_is_visible());
    store->start(true);
    EXPECT_TRUE(*handle->get_is_visible());
    store->start(false);
    EXPECT_FALSE(*handle->get_is_visible());

    // Locked elements get no handle; EDIT_ALL unlocks them.
    auto locked = under("KzNode");
    // The third argument locks the element. The entry is the same as above, so the lock alone
    // keeps the handle away.
    locked.node->set_editor("rank", "title", true);
    EXPECT_EQ(locked.node->get_editor_layer(), nullptr);

    // Removing the node makes the store forget it.
    placed.node->remove_from_parent();
    EXPECT_FALSE(store->is_registered(*placed.node));
}

// A group shares one entry that holds the first item's position and the step, so moving one item
// re-places the others.
TEST_F(KzUIEditorTest, DraggingAGroupItemSetsTheStepAndMovesLaterItems) {
    auto store = make_store(true);
    entries(*store, "hook", R"({"row":{"x":100,"y":50}})");
    auto parent = std::make_shared<KzNode>();
    parent->set_core(engine::Node::create());
    std::vector<std::shared_ptr<KzNode>> items;
    for (int i = 1; i <= 4; ++i) {
        auto item = std::make_shared<KzNode>();
        item->set_core(engine::Node::create());
        parent->add_child(item);
        item->set_editor_group("hook", "row", i);
        items.push_back(item);
    }
    EXPECT_EQ(items[3]->get_point_position(), (LegacyPoint{400, 50}));
    store->focus_on(items[2]);
    // The third item is two steps from the first, so the step becomes (300 - 100) / 2 = 100 across
    // and (90 - 50) / 2 = 20 up.
    store->set_pos(300, 90);
    // A reference into the table, read again after the second move, so it also shows that the
    // store changes the entry in place.
    const auto& entry = (*store->data().at("hook"))["row"];
    EXPECT_EQ(entry["dx"], 100);
    EXPECT_EQ(entry["dy"], 20);
    EXPECT_EQ(items[0]->get_point_position(), (LegacyPoint{100, 50}));
    EXPECT_EQ(items[1]->get_point_position(), (LegacyPoint{200, 70}));
    // Three steps from the first item: 100 + 3 * 100 = 400 and 50 + 3 * 20 = 110.
    EXPECT_EQ(items[3]->get_point_position(), (LegacyPoint{400, 110}));

    // Moving the first item keeps the step and carries the rest along.
    store->focus_on(items[0]);
    // With the first item at the origin the fourth goes to 3 * 100 = 300 and 3 * 20 = 60.
    store->set_pos(0, 0);
    EXPECT_EQ(entry["x"], 0);
    EXPECT_EQ(items[3]->get_point_position(), (LegacyPoint{300, 60}));
}

// Stored positions must not depend on the screen, so the offset is taken off on writing, the
// reverse of what placing a node under KzLayerView does.
TEST_F(KzUIEditorTest, SingleElementPositionsAreStoredWithoutTheViewOffset) {
    auto store = make_store(true);
    driver.director().getView().setFrameSize(1920, 1080);
    driver.director().getView().setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
    store->update_view_offset(2040, 640);
    auto window = under("KzLayerView");
    window.node->set_editor("destiny", "orb");  // no entry: registered at its position
    EXPECT_TRUE((*store->data().at("destiny")).contains("orb"));
    store->focus_on(window.node);
    store->set_pos(300.7, 200.2);
    // The stored numbers are whole: 300.7 is kept as 300 - 88 = 212 and 200.2 as 200, while the
    // node itself stays at the exact point.
    EXPECT_EQ(store->get_pos("destiny", "orb"), (LegacyPoint{300 - 88, 200}));
    EXPECT_EQ(window.node->get_point_position(), (LegacyPoint{300.7, 200.2}));
    store->set_color_id(7);
    EXPECT_EQ((*store->data().at("destiny"))["orb"]["color_id"], 7);

    // Saving writes the table as a data module that the loader reads back.
    store->save();
    std::ifstream in(dir_.string() + "/saved_prop_ui_destiny.json");
    ASSERT_TRUE(in.good());
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["orb"]["x"], 212);

    // A screen module the list lacks is created and written with the list.
    auto other = under("KzNode");
    // No save() follows: with the editor on, meeting an unknown module writes its file and the
    // extended list at once. With it off the module exists in memory alone.
    other.node->set_editor("new_screen", "a");
    std::ifstream map_in(dir_.string() + "/saved_prop_ui_map.json");
    ASSERT_TRUE(map_in.good());
    const auto map = nlohmann::json::parse(map_in);
    EXPECT_EQ(map["modules"].back(), "new_screen");
    EXPECT_TRUE(fs::exists(dir_.string() + "/saved_prop_ui_new_screen.json"));
}

// Adding works with the editor off, but removing is ignored, so the node stays registered.
TEST_F(KzUIEditorTest, RemoveNodeAndEditingDoNothingWhenOff) {
    auto store = make_store(false);
    auto placed = under("KzNode");
    store->add_node(placed.node, "skill", "x");
    store->remove_node(*placed.node);
    EXPECT_TRUE(store->is_registered(*placed.node));  // remove_node ignores an editor that is off
    // Without focus_on() there is no element to move or resize, and both calls must pass without
    // effect.
    store->set_pos(1, 1);                             // no current element: nothing
    store->update_size(3, 3);
    EXPECT_EQ(store->get_cur_node(), nullptr);
}

// The switches are globals set when the module is loaded, and a store copies their state when it
// is made.
TEST_F(KzUIEditorTest, LoadingTheModuleSetsTheSwitchesFromTheSettings) {
    auto& settings = korin::Settings::instance();
    struct Row {
        const char* use_ui_editor;
        const char* edit_all;
        bool editor_on, all_on;
    };
    const Row rows[] = {
        {"1", "1", true, true}, {"1", "0", true, false}, {"0", "1", false, true}, {"", "", false, false}};
    for (const Row& row : rows) {
        // Settings are one shared object, so each row starts from the defaults. An empty text in a
        // row means that the setting is left unset.
        settings.resetToDefaults();
        if (*row.use_ui_editor) settings.set("use_ui_editor", row.use_ui_editor);
        if (*row.edit_all) settings.set("edit_all", row.edit_all);
        // A cached module would not run again, and the switches would keep the values of the row
        // before.
        ModuleRegistry::instance().forget_results();
        ModuleRegistry::instance().require("legacy.Editor.KzUIEditor");
        EXPECT_EQ(USE_UI_EDITOR, row.editor_on) << row.use_ui_editor;
        EXPECT_EQ(EDIT_ALL, row.all_on) << row.edit_all;
        KzUIEditor store;
        EXPECT_EQ(store.get_enable(), row.editor_on);
        EXPECT_EQ(store.is_edit_all(), row.all_on);
    }
    // Leaves no changed settings behind for other tests; the fixture resets the two switches.
    settings.resetToDefaults();
}

TEST_F(KzUIEditorTest, SavedTablesLandInTheWritableContentAndLoadBackInANewRun) {
    USE_UI_EDITOR = true;
    // Made by hand, since make_store() would replace the default folder that this test is about.
    auto store = std::make_shared<KzUIEditor>();  // the default save folder
    // set_editor() finds the store through the session, so it has to be entered there first.
    KzSession::set_member("KzUIEditor", std::make_shared<KzSessionSlot<KzUIEditor>>(store, nullptr));
    auto placed = under("KzNode");
    placed.node->set_position(12, 34);
    placed.node->set_editor("skill", "icon");
    store->focus_on(placed.node);
    store->set_pos(321, 123);
    store->save();
    // The default folder lies under the writable path that the fixture points at its private
    // directory.
    const fs::path saved = dir_ / "content/legacy/Data/ui/prop_ui_skill.json";
    ASSERT_TRUE(fs::exists(saved));

    // The next run: nothing loaded yet, the saved copy stands before the packaged one.
    KzSession::clear();
    // Without this the table edited above would still be in memory, and the check below would pass
    // without reading the file.
    ModuleRegistry::instance().forget_results();
    USE_UI_EDITOR = false;
    KzUIEditor next;
    EXPECT_EQ(next.get_pos("skill", "icon"), (LegacyPoint{321, 123}));
    EXPECT_TRUE(next.get_pos("editor", "bg"));  // the other modules still come from the package
}

}  // namespace
