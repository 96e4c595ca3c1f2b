#include <gtest/gtest.h>

#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/Align.hpp"
#include "src/korin/display/UIItemRenderer.hpp"
#include "src/korin/display/UIList.hpp"
#include "src/korin/display/UIScroller.hpp"
#include "src/korin/display/UITile.hpp"
#include "src/korin/display/ui.hpp"
#include "tests/korin/display/DisplayFixture.hpp"

namespace kztest {
namespace {

// A 180 x 30 touchable row made without a record; counts the items it was given.
class TestRow : public UIItemRenderer {
public:
    int dataChanges = 0;
    void onDataChange(const nlohmann::json&) override { ++dataChanges; }

protected:
    void construct(const nlohmann::json& rec) override {
        UIItemRenderer::construct(rec);
        setWidth(180);
        setHeight(30);
        touchEnabled = true;
    }
};

class ListHandlers : public EventDispatcher {
public:
    std::vector<std::shared_ptr<UIWidget>> picked;
    int created = 0;
};

void registerTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerDisplayClasses();
    ClassBuilder<TestRow>("TestRow", "UIItemRenderer");
    // Records name renderer classes that were filed with a creator.
    ui::class_<UIItemRenderer>("TestCell", "UIItemRenderer");
    ClassBuilder<ListHandlers>("ListHandlers")
        .method("onPick", [](ListHandlers& h,
                             const Event& e) { h.picked.push_back(e.arg<std::shared_ptr<UIWidget>>(0)); })
        .method("onCreate", [](ListHandlers& h, const Event&) { ++h.created; });
}

std::shared_ptr<Array> numbers(int n) {
    auto array = std::make_shared<Array>();
    for (int i = 1; i <= n; ++i) array->addItem(i);
    return array;
}

// A 200 x 200 list at the scene's origin with TestRow renderers.
class ListTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        registerTestClasses();
        scene = pushScene();
    }
    std::shared_ptr<UIList> makeList(nlohmann::json extra = nlohmann::json::object(),
                                     const char* cls = "UIList") {
        nlohmann::json rec = {{"width", 200}, {"height", 200}, {"touchEnabled", true}};
        rec.update(extra);
        auto list = makeWidget<UIList>(cls, rec);
        list->itemRenderer = ClassRegistry::instance().find("TestRow");
        scene->addChild(list);
        return list;
    }
    std::vector<nlohmann::json> itemsShown(UIList& list) {
        std::vector<nlohmann::json> out;
        for (auto& r : list.orderedChildren) out.push_back(UIList::itemOf(*r));
        return out;
    }
    // The renderer's top edge in the list's own space.
    static double topOf(UIList& list, UIWidget& r) { return list.canvas->getY() + r.getY() + r.getHeight(); }

    std::shared_ptr<UIScene> scene;
};

TEST_F(ListTest, FillMakesOneRendererPerFrameAndMeasuresEveryItemFromTheStart) {
    auto list = makeList();
    int created = 0;
    list->addEventListener(Event::CREATE_ITEM, Listener([&](const Event& e) {
                               auto r =
                                   std::static_pointer_cast<TestRow>(e.arg<std::shared_ptr<UIWidget>>(0));
                               EXPECT_EQ(r->dataChanges, 1);  // added and given its item first
                               EXPECT_EQ(r->parent, list->canvas.get());
                               ++created;
                           }));
    list->setDataProvider(numbers(30));
    ASSERT_EQ(list->orderedChildren.size(), 1u);
    EXPECT_TRUE(list->asyncing);
    geom::Bounds b = list->calculateBounds();
    EXPECT_DOUBLE_EQ(b.height(), 30 * 36 - 6);
    // The top of the list shows at once: the first row's top at the list's top edge.
    EXPECT_DOUBLE_EQ(topOf(*list, *list->orderedChildren[0]), 200);
    driver.steps(28);
    EXPECT_EQ(list->orderedChildren.size(), 29u);
    driver.step();
    EXPECT_EQ(list->orderedChildren.size(), 30u);
    EXPECT_EQ(created, 30);
    driver.step();
    EXPECT_FALSE(list->asyncing);
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(UIList::itemOf(*list->orderedChildren[i]), static_cast<int>(i) + 1);
        EXPECT_DOUBLE_EQ(list->orderedChildren[i]->getY(), -(double(i) + 1) * 36);
    }
    EXPECT_DOUBLE_EQ(list->calculateBounds().height(), 30 * 36 - 6);
}

TEST_F(ListTest, SynchronousFillAndBatchesOfSeveral) {
    auto sync = makeList({{"x", 300}});
    sync->asyncEnabled = false;
    sync->setDataProvider(numbers(7));
    EXPECT_EQ(sync->orderedChildren.size(), 7u);
    EXPECT_FALSE(sync->asyncing);
    EXPECT_DOUBLE_EQ(topOf(*sync, *sync->orderedChildren[0]), 200);

    auto batched = makeList();
    batched->numPerBatch = 3;
    batched->setDataProvider(numbers(7));
    EXPECT_EQ(batched->orderedChildren.size(), 3u);
    driver.step();
    EXPECT_EQ(batched->orderedChildren.size(), 6u);
    driver.step();
    EXPECT_EQ(batched->orderedChildren.size(), 7u);
    EXPECT_FALSE(batched->asyncing);
}

TEST_F(ListTest, SettingProvidersReplacesEveryRenderer) {
    auto list = makeList();
    list->asyncEnabled = false;
    auto first = numbers(3);
    list->setDataProvider(first);
    auto kept = list->orderedChildren;
    list->setDataProvider(first);  // the same one: nothing happens
    EXPECT_EQ(list->orderedChildren, kept);
    list->setDataProvider(numbers(2));
    EXPECT_EQ(list->orderedChildren.size(), 2u);
    for (auto& r : kept) EXPECT_FALSE(r->hasNode());
    EXPECT_EQ(list->getChildren().size(), 2u);
    first->addItem(9);  // no longer followed
    EXPECT_EQ(list->orderedChildren.size(), 2u);
    list->setDataProvider(nullptr);
    EXPECT_TRUE(list->orderedChildren.empty());
    EXPECT_THROW(list->setDataProvider(std::make_shared<Object>()), AssertionError);
}

TEST_F(ListTest, ReplacingAProviderMidFillStopsTheOldFill) {
    auto list = makeList();
    list->setDataProvider(numbers(10));
    driver.steps(2);
    list->setDataProvider(nullptr);
    driver.steps(10);
    EXPECT_TRUE(list->orderedChildren.empty());
    EXPECT_FALSE(list->asyncing);
}

TEST_F(ListTest, ProviderChangesFollowAtOnceAndLayOutOnTheNextFrame) {
    auto list = makeList();
    list->asyncEnabled = false;
    auto items = numbers(5);
    list->setDataProvider(items);
    auto before = list->orderedChildren;

    items->removeItemAt(3);
    EXPECT_FALSE(before[2]->hasNode());
    EXPECT_EQ(itemsShown(*list), (std::vector<nlohmann::json>{1, 2, 4, 5}));
    EXPECT_DOUBLE_EQ(before[3]->getY(), -4 * 36);  // moves up only at the next frame
    driver.step();
    EXPECT_DOUBLE_EQ(before[3]->getY(), -3 * 36);

    items->addItemAt(7, 1);
    items->addItem(8);  // two changes in one frame: one layout
    EXPECT_EQ(itemsShown(*list), (std::vector<nlohmann::json>{7, 1, 2, 4, 5, 8}));
    driver.step();
    EXPECT_DOUBLE_EQ(list->orderedChildren[0]->getY(), -36);
    EXPECT_DOUBLE_EQ(list->orderedChildren[5]->getY(), -6 * 36);

    auto current = list->orderedChildren;
    items->sortByField("", true);
    EXPECT_EQ(itemsShown(*list), (std::vector<nlohmann::json>{8, 7, 5, 4, 2, 1}));
    for (auto& r : list->orderedChildren)
        EXPECT_NE(std::find(current.begin(), current.end(), r), current.end());  // none made again
    driver.step();
    EXPECT_DOUBLE_EQ(list->findItemRenderer(8)->getY(), -36);
    EXPECT_EQ(list->findItemRenderer(3), nullptr);

    items->clean();
    EXPECT_TRUE(list->orderedChildren.empty());
    EXPECT_TRUE(list->getChildren().empty());
}

TEST_F(ListTest, AChangeWhileFillingIsRefused) {
    auto list = makeList();
    auto items = numbers(5);
    list->setDataProvider(items);
    EXPECT_THROW(items->addItem(6), AssertionError);
}

TEST_F(ListTest, ClickingARendererChangesTheList) {
    auto list = makeList();
    list->asyncEnabled = false;
    list->setDataProvider(numbers(3));
    std::vector<std::shared_ptr<UIWidget>> changes;
    list->addEventListener(Event::CHANGE, Listener([&](const Event& e) {
                               changes.push_back(e.arg<std::shared_ptr<UIWidget>>(0));
                           }));
    driver.tap(50, 200 - 36 - 15);  // the middle of the second row
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], list->orderedChildren[1]);
}

TEST_F(ListTest, PercentSizesOfRenderers) {
    ui::addData("tall_row", {{"classname", "TestCell"}, {"percentHeight", 50}, {"height", 10}});
    ui::addData("wide_row", {{"classname", "TestCell"}, {"percentWidth", 50}, {"height", 10}});
    auto list = makeList();
    list->asyncEnabled = false;
    list->itemRenderer = std::string("wide_row");
    list->setDataProvider(numbers(1));
    EXPECT_DOUBLE_EQ(list->orderedChildren[0]->getWidth(), 100);
    scene->validateDisplay();  // the scene's layout passes keep the share of the list
    driver.step();
    EXPECT_DOUBLE_EQ(list->orderedChildren[0]->getWidth(), 100);
    list->itemRenderer = std::string("tall_row");
    EXPECT_THROW(list->setDataProvider(numbers(1)), AssertionError);
    auto tile = makeList({{"count", 2}}, "UITile");
    tile->asyncEnabled = false;
    tile->itemRenderer = std::string("wide_row");
    EXPECT_THROW(tile->setDataProvider(numbers(1)), AssertionError);
}

TEST_F(ListTest, RecordsBuildAListBySymbolAndBindItsEvents) {
    ui::addData("pick_row",
                {{"classname", "TestCell"}, {"width", 200}, {"height", 40}, {"touchEnabled", true}});
    ui::addData("picker",
                {{"classname", "UILayer"},
                 {"width", 400},
                 {"height", 400},
                 {"children",
                  {{{"classname", "UIList"},
                    {"name", "list"},
                    {"width", 200},
                    {"height", 200},
                    {"gap", 10},
                    {"touchEnabled", true},
                    {"itemRenderer", "pick_row"},
                    {"change", "onPick"},
                    {"createItem", "onCreate"}},
                   {{"classname", "UITile"}, {"name", "tile"}, {"count", 3}, {"orientation", "vertical"}},
                   {{"classname", "UIScroller"}, {"name", "scroller"}, {"verticalEnabled", false}}}}});
    auto view = ui::new_("picker");
    ASSERT_NE(view, nullptr);
    auto handlers = std::make_shared<ListHandlers>();
    handlers->bindClass(ClassRegistry::instance().find("ListHandlers"));
    ui::bindEvent(*view, *handlers);
    scene->addChild(view);
    auto list = ui::field<UIList>(*view, "list");
    ASSERT_NE(list, nullptr);
    EXPECT_DOUBLE_EQ(list->gap, 10);
    EXPECT_EQ(ui::field<UITile>(*view, "tile")->orientation, Align::VERTICAL);
    EXPECT_EQ(ui::field<UIScroller>(*view, "scroller")->get("verticalEnabled"), false);
    list->setDataProvider(numbers(2));
    driver.steps(2);
    EXPECT_EQ(handlers->created, 2);
    EXPECT_DOUBLE_EQ(list->orderedChildren[1]->getY(), -100);
    driver.tap(20, 200 - 50 - 20);
    ASSERT_EQ(handlers->picked.size(), 1u);
    EXPECT_EQ(handlers->picked[0], list->orderedChildren[1]);
}

TEST_F(ListTest, TilesLayCellsOutInRowsAndColumns) {
    ui::addData("cell", {{"classname", "TestCell"}, {"width", 40}, {"height", 30}});
    struct Case {
        const char* orientation;
        int count, cells;
        std::vector<std::pair<double, double>> positions;
        double width, height;
    };
    const Case cases[] = {
        {Align::VERTICAL, 4, 2, {{0, 0}, {46, 0}}, 4 * 46 - 6, 30},  // as wide as 4 cells
        {Align::VERTICAL, 2, 3, {{0, 0}, {46, 0}, {0, -36}}, 86, 66},
        {Align::HORIZONTAL, 2, 3, {{0, 0}, {0, -36}, {46, 0}}, 86, 66},
        {Align::HORIZONTAL, 0, 3, {{0, 0}, {46, 0}, {92, 0}}, 132, 30},  // one row
        {Align::VERTICAL, 0, 3, {{0, 0}, {0, -36}, {0, -72}}, 40, 102},  // one column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " count " + std::to_string(c.count));
        auto tile = makeList({{"orientation", c.orientation}, {"count", c.count}}, "UITile");
        tile->asyncEnabled = false;
        tile->itemRenderer = std::string("cell");
        tile->setDataProvider(numbers(c.cells));
        ASSERT_EQ(tile->orderedChildren.size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_DOUBLE_EQ(tile->orderedChildren[i]->getX(), c.positions[i].first);
            EXPECT_DOUBLE_EQ(tile->orderedChildren[i]->getY(), c.positions[i].second);
        }
        geom::Bounds b = tile->calculateBounds();
        EXPECT_DOUBLE_EQ(b.width(), c.width);
        EXPECT_DOUBLE_EQ(b.height(), c.height);
        bool vertical = std::string(c.orientation) == Align::VERTICAL;
        EXPECT_EQ(tile->scrollImpl->verticalEnabled, vertical);
        EXPECT_EQ(tile->scrollImpl->horizontalEnabled, !vertical);
        // Snapped to the left and the top.
        EXPECT_DOUBLE_EQ(tile->canvas->getX(), 0);
        EXPECT_DOUBLE_EQ(tile->canvas->getY() + b.top, 200);
        tile->remove();
    }
}

TEST_F(ListTest, DisposingDetachesAndCullingFreezes) {
    auto list = makeList();
    list->asyncEnabled = false;
    auto items = numbers(20);
    list->setDataProvider(items);
    auto far = list->orderedChildren[10];
    list->destructiveCulling();
    EXPECT_EQ(far->cobj()->getParent(), nullptr);  // out of view: let go
    EXPECT_NE(list->orderedChildren[0]->cobj()->getParent(), nullptr);
    items->addItem(99);  // no longer followed
    EXPECT_EQ(list->orderedChildren.size(), 20u);

    auto other = makeList();
    auto more = numbers(3);
    other->asyncEnabled = false;
    other->setDataProvider(more);
    auto rows = other->orderedChildren;
    other->remove();
    for (auto& r : rows) EXPECT_FALSE(r->hasNode());
    more->addItem(4);  // the disposed list no longer listens
    EXPECT_EQ(other->getDataProvider(), nullptr);
}

}  // namespace
}  // namespace kztest
