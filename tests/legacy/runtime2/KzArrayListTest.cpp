/*
 * Pins down two building blocks: a list whose positions count from one, and the macros that
 * generate property accessors. The list cases edit small lists and check both the contents and the
 * trace line left by a bad position. The accessor cases use a small control that works on its own
 * fields until it is given an engine node, and on that node afterwards. The last case checks how a
 * property name turns into the word used in engine method names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzArrayList.hpp"
#include "src/legacy/Core/KzSynthesizer.hpp"

namespace {

std::vector<int> values(const KzArrayList<int>& list) {
    return list.items();
}

TEST(KzArrayList, InsertsAndRemovesByPositionFromOne) {
    KzArrayList<int> list;
    list.add_item(10);
    list.add_item(30);
    // Position 2 puts 20 before 30, giving 10, 20, 30. Position 4 is then length + 1 and appends
    // 40, and position 1 pushes everything back behind 5.
    list.add_item_at(20, 2);
    list.add_item_at(40, 4);  // length + 1 appends
    list.add_item_at(5, 1);
    EXPECT_EQ(values(list), (std::vector<int>{5, 10, 20, 30, 40}));
    EXPECT_EQ(list.get_item_at(3), 20);
    EXPECT_EQ(list.get_item_index(30), 4);
    list.remove_item_at(1);
    // Removes by value, not by position: 30 is looked up first and then taken out, leaving 10, 20,
    // 40.
    list.remove_item(30);
    EXPECT_EQ(values(list), (std::vector<int>{10, 20, 40}));
    list.remove_all();
    EXPECT_EQ(list.length(), 0);
}

TEST(KzArrayList, OutOfRangePositionsTraceAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(KzArrayList<int>&)> op;
        const char* line;
    };
    // With two items, inserting is valid at 1 to 3 and reading or removing at 1 to 2. A failed
    // read answers the element type's zero value, and removing an absent item reports index 0, the
    // answer of a search that found nothing.
    const std::vector<Case> cases = {
        {"insert at length + 2", [](auto& l) { l.add_item_at(9, 4); },
         "[KzArrayList] Index out of range(index=4)."},
        {"insert at 0", [](auto& l) { l.add_item_at(9, 0); }, "[KzArrayList] Index out of range(index=0)."},
        {"read past the end", [](auto& l) { EXPECT_EQ(l.get_item_at(3), 0); },
         "[KzArrayList] Index out of range(index=3)."},
        {"remove at -1", [](auto& l) { l.remove_item_at(-1); },
         "[KzArrayList] Index out of range(index=-1)."},
        {"remove an absent item", [](auto& l) { l.remove_item(77); },
         "[KzArrayList] Index out of range(index=0)."},
    };
    for (const auto& c : cases) {
        KzArrayList<int> list;
        list.add_item(1);
        list.add_item(2);
        // Starts after the two adds, and the lines are compared as a whole, so the operation must
        // trace exactly once.
        engine::LogCapture log;
        c.op(list);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(values(list), (std::vector<int>{1, 2})) << c.what;
    }
}

TEST(KzArrayList, PointersCompareByIdentityAndRemoveTheFirstOccurrence) {
    // Equal texts in two separate objects: comparing by content would find b at position 1, while
    // comparing pointers finds it at 2.
    auto a = std::make_shared<std::string>("same");
    auto b = std::make_shared<std::string>("same");
    KzArrayList<std::shared_ptr<std::string>> list;
    list.add_item(a);
    list.add_item(b);
    list.add_item(a);
    EXPECT_EQ(list.get_item_index(b), 2);
    // Only the first a goes, so a, b, a becomes b, a.
    list.remove_item(a);
    EXPECT_EQ(list.get_item_at(1), b);
    EXPECT_EQ(list.get_item_at(2), a);
    EXPECT_EQ(list.get_item_at(5), nullptr);
}

// A control mirroring two engine-node properties and keeping two plain fields.
struct Control {
    // Null at first; while it is null the core accessors work on the fields below alone.
    std::shared_ptr<engine::Node> core_;
    engine::Size content_size_;
    bool visible_ = true;
    std::string name_ = "plain";
    int width_ = 0;
    int tag_field = 3;

    // The last argument is the word in the engine's method names, here for getContentSize and
    // setContentSize. The FIELD form further down takes the field's name explicitly, because
    // tag_field does not follow the trailing underscore pattern.
    KZ_GENERATE_GET_SET_FOR_CORE(engine::Size, content_size, ContentSize)
    KZ_GENERATE_IS_SET_FOR_CORE(bool, visible, Visible)
    KZ_GENERATE_GET_SET(std::string, name)
    KZ_GENERATE_IS_SET(int, width)
    KZ_GENERATE_GET_SET_FIELD(int, tag, tag_field)
};

TEST(KzSynthesizer, CoreAccessorsMirrorTheNodeAndFallBackToTheField) {
    Control c;
    c.set_content_size(engine::Size(3, 4));
    EXPECT_EQ(c.get_content_size(), engine::Size(3, 4));
    c.set_visible(false);
    EXPECT_FALSE(c.is_visible());

    c.core_ = engine::Node::create();
    c.set_content_size(engine::Size(10, 20));
    EXPECT_EQ(c.core_->getContentSize(), engine::Size(10, 20));
    c.core_->setContentSize(engine::Size(7, 8));  // the node changed behind the control's back
    // The getter asks the node and not the field, which is why a change made directly on the node
    // is seen.
    EXPECT_EQ(c.get_content_size(), engine::Size(7, 8));
    // Reading also copied the node's value back into the field, which was never set to 7, 8 by
    // hand.
    EXPECT_EQ(c.content_size_, engine::Size(7, 8));
    c.core_->setVisible(false);
    EXPECT_FALSE(c.is_visible());
    c.set_visible(true);
    EXPECT_TRUE(c.core_->isVisible());

    c.set_name("n");
    c.set_width(5);
    c.set_tag(9);
    EXPECT_EQ(c.get_name(), "n");
    EXPECT_EQ(c.is_width(), 5);
    EXPECT_EQ(c.get_tag(), 9);
    EXPECT_EQ(c.tag_field, 9);
}

// An underscore before a letter or digit is dropped and that character raised, so "left_2nd" gives
// "Left2nd". Other underscores stay: in "a__b" the first is followed by another underscore and is
// kept, the second goes, and the result is "A_B".
TEST(KzSynthesizer, PropertyWords) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"content_size", "ContentSize"},
        {"bar_change_rate", "BarChangeRate"},
        {"scaleX", "ScaleX"},
        {"opacity", "Opacity"},
        {"left_2nd", "Left2nd"},
        {"trailing_", "Trailing_"},
        {"a__b", "A_B"},
    };
    for (const auto& [name, word] : cases) {
        EXPECT_EQ(KzSynthesizer::property_word(name), word) << name;
        EXPECT_TRUE(KzSynthesizer::is_property_word(name, word)) << name;
        EXPECT_FALSE(KzSynthesizer::is_property_word(name, word + "x")) << name;
    }
    // Evaluated while compiling, so the check has to stay usable in constant expressions; it also
    // shows that the comparison respects case.
    static_assert(!KzSynthesizer::is_property_word("content_size", "Contentsize"));
}

}  // namespace
