/*
 * Checks the helpers around the framework's core: maths, random draws, tables, strings, JSON
 * cloning and dumping, the Array that announces its changes, and the file Logger. Helpers that
 * draw random numbers take their source as a parameter, so a test can pass Cycle for exact counts
 * or a seeded Random for repeatable ones. Positions in charat, the probability table and Array
 * start at 1. Logger state is shared by the whole program, so its test closes the log before and
 * after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "src/korin/Array.hpp"
#include "src/korin/Logger.hpp"
#include "src/korin/MathExt.hpp"
#include "src/korin/StringExt.hpp"
#include "src/korin/TableExt.hpp"
#include "src/korin/Util.hpp"

using korin::AssertionError;
using korin::Event;
using korin::Listener;
using nlohmann::json;

namespace {

// Answers 1, 2, ... hi, 1, 2 ... for every draw, ignoring lo.
struct Cycle : korin::RandomSource {
    // Draws made so far. It carries over between calls, so only a fresh Cycle is sure to start at
    // lo.
    int64_t n = 0;
    // Walks the range from lo to hi and wraps round: for 1 to 3 the draws are 1, 2, 3, 1.
    int64_t uniform(int64_t lo, int64_t hi) override { return lo + (n++ % (hi - lo + 1)); }
};

TEST(MathExt, EqualSqrt2Sign) {
    // The tolerance accepts a difference of 0.000001 and rejects 0.0000011, whichever argument is
    // the larger.
    EXPECT_TRUE(korin::math::equal(1, 1.000001));
    EXPECT_TRUE(korin::math::equal(1.000001, 1));
    EXPECT_FALSE(korin::math::equal(1, 1.0000011));
    EXPECT_FALSE(korin::math::equal(1.0000011, 1));
    // The length of the hypotenuse for sides 3 and 4.
    EXPECT_EQ(korin::math::sqrt2(3, 4), 5);
    // Zero counts as positive here, so sign() gives 1 for it and not 0.
    EXPECT_EQ(korin::math::sign(0), 1);
    EXPECT_EQ(korin::math::sign(-0.5), -1);
    EXPECT_EQ(korin::math::sign(2), 1);
}

TEST(MathExt, ProbTableRowsHoldExactlyTheirCountOfOnes) {
    korin::Random random(42);
    korin::math::ProbTable table(random);
    for (const korin::math::ProbTable* t :
         std::vector<const korin::math::ProbTable*>{&table, &korin::math::ProbTable::shared()}) {
        for (int v = 1; v <= 100; ++v) {
            int ones = 0;
            // Row v has v ones among its 100 columns, so a uniformly drawn column hits with a
            // chance of v percent. Where the ones stand may vary with the random source, but their
            // number may not.
            for (int c = 1; c <= 100; ++c) ones += t->at(v, c);
            ASSERT_EQ(ones, v) << "row " << v;
        }
    }
}

TEST(MathExt, ProbCountsOverEveryColumn) {
    korin::Random random(7);
    korin::math::ProbTable table(random);
    // The value is cut to a whole number and held within 1 to 100: 37.9 selects row 37, both 0 and
    // -5 select row 1, and 250 selects row 100.
    const std::vector<std::pair<double, int>> cases = {
        {0, 1}, {1, 1}, {-5, 1}, {37.9, 37}, {50, 50}, {51, 51}, {99.99, 99}, {100, 100}, {250, 100}};
    for (const auto& [value, expected] : cases) {
        // A fresh Cycle visits each of the 100 columns once, so the number of hits equals the ones
        // in the row and the test involves no chance.
        Cycle columns;
        int hits = 0;
        for (int i = 0; i < 100; ++i) hits += korin::math::prob(value, columns, table);
        EXPECT_EQ(hits, expected) << value;
    }
}

TEST(TableExt, KeysValuesHashRandom) {
    // std::map iterates in key order, which makes the order of the extracted keys and values
    // predictable.
    std::map<std::string, int> m{{"a", 1}, {"b", 2}};
    EXPECT_EQ(korin::table::keys(m), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(korin::table::values(m), (std::vector<int>{1, 2}));
    auto set = korin::table::hash(std::vector<int>{3, 3, 4});
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.count(4));
    Cycle draws;
    // An empty list gives no value and uses up no draw; the next pick from the same source is
    // still the first item.
    EXPECT_FALSE(korin::table::random(std::vector<int>{}, draws).has_value());
    std::vector<int> list{10, 20, 30};
    EXPECT_EQ(*korin::table::random(list, draws), 10);
    EXPECT_EQ(*korin::table::random(list, draws), 20);
    EXPECT_EQ(*korin::table::random(list, draws), 30);
    korin::Random seeded(1);
    for (int i = 0; i < 50; ++i) {
        int v = *korin::table::random(list, seeded);
        EXPECT_TRUE(v == 10 || v == 20 || v == 30);
    }
}

TEST(RandomSource, SeededSequenceRepeatsAndStaysInRange) {
    korin::Random a(99), b(99);
    for (int i = 0; i < 1000; ++i) {
        int64_t x = a.uniform(-3, 3);
        // Each pass draws once from both sources, which keeps the two sequences in step.
        EXPECT_EQ(x, b.uniform(-3, 3));
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 3);
    }
    // Both ends are inclusive, so a range holding one value is valid and returns it.
    EXPECT_EQ(a.uniform(5, 5), 5);
}

TEST(StringExt, Charat) {
    EXPECT_EQ(korin::string_ext::charat("abc", 1), "a");
    EXPECT_EQ(korin::string_ext::charat("abc", 3), "c");
    // Position 0 and positions past the end give an empty string and raise no assertion.
    EXPECT_EQ(korin::string_ext::charat("abc", 4), "");
    EXPECT_EQ(korin::string_ext::charat("abc", 0), "");
    EXPECT_EQ(korin::string_ext::charat("\xe4\xb8\xad", 2), "\xb8");  // a byte, not a character
}

TEST(Util, TraceAndLog) {
    engine::LogCapture log;
    auto trace = korin::util::trace("[Task]");
    trace("plain");
    trace.f("n=%d s=%s", 3, "x");
    // Text is split at line breaks and empty pieces are dropped, so this yields just "one" and
    // "two".
    korin::util::log("one\n\ntwo\n");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[Task] plain", "[Task] n=3 s=x", "one", "two"}));
}

TEST(Util, PrinttableDump) {
    // A nested table continues on the line of its first entry, as in "+b+c [x]". Its later entries
    // line up below, with a bar while the enclosing level has more to come. Array elements are
    // numbered from 1, so the list under d prints as "+1".
    json root = json::parse(R"({"a": 1, "b": {"c": "x", "d": [true]}, "e": 2})");
    EXPECT_EQ(korin::util::dumptable(root),
              "+a [1]\n"
              "+b+c [x]\n"
              "| +d+1 [true]\n"
              "+e [2]");
}

// A JSON record cannot hold itself: stored into one of its own members it is stored as it was
// then. A record stored into itself twice (so it holds its earlier self, which holds the one
// before) is the nearest thing. Each copy equals its source, nesting included, and a change at
// any value of the copy, or of the source after copying, leaves the other as it was.
TEST(Util, CloneCopiesEveryLevelOfARecordStoredIntoItself) {
    json self_stored = {{"name", "rec"}, {"list", {1, {{"deep", true}}}}};
    self_stored["self"] = self_stored;
    // The record now reaches two levels down: self holds the record as it was after the first
    // store, and that one's self is the bare record.
    self_stored["self"] = self_stored;
    const std::vector<json> sources = {
        json(),     json(3), json("text"), json::array(), json::parse(R"({"a": {"b": [1, {"c": "x"}]}})"),
        self_stored};
    for (const json& source : sources) {
        SCOPED_TRACE(source.dump());
        EXPECT_EQ(korin::util::clone(source), source);
        // Scalars and empty containers have no member to change, so equality is all that is
        // checked for them.
        if (!source.is_structured() || source.empty()) continue;
        // flatten() gives one JSON pointer per leaf, such as "/a/b/1/c", so the loop alters every
        // leaf in turn, at any depth.
        const json leaves = source.flatten();
        for (const auto& [path, value] : leaves.items()) {
            SCOPED_TRACE(path);
            const json::json_pointer at(path);
            json copy = korin::util::clone(source);
            // No leaf of the sources holds this text, so the assignment is bound to make a
            // difference.
            copy[at] = "changed";
            EXPECT_NE(copy, source);
            json changed = source;
            // The opposite direction: the copy is taken first and its source altered afterwards,
            // and the copy must still equal the untouched original.
            const json kept = korin::util::clone(changed);
            changed[at] = "changed";
            EXPECT_EQ(kept, source);
        }
    }
    // The copy holds the record's earlier selves at their depths, down to the first one.
    const json copy = korin::util::clone(self_stored);
    EXPECT_EQ(copy.at("self").at("self"), json::parse(R"({"name": "rec", "list": [1, {"deep": true}]})"));
    EXPECT_EQ(copy.at("self").at("self").at("list").at(1).at("deep"), true);
    EXPECT_TRUE(copy.at("self").contains("self"));
    EXPECT_FALSE(copy.at("self").at("self").contains("self"));
}

TEST(Array, ChangesRaiseEventsWithPositions) {
    korin::Array list;
    std::vector<std::string> seen;
    // Builds one line from however many arguments the event carries: "clean" has the kind alone,
    // "remove" adds the position, and "add" brings the item as well.
    list.addEventListener(Event::CHANGE, Listener([&](const Event& e) {
                              std::string line = e.arg<std::string>(0);
                              if (e.size() > 1) line += " " + std::to_string(e.arg<long>(1));
                              if (e.size() > 2) line += " " + e.arg<json>(2).dump();
                              seen.push_back(line);
                          }));
    // Raises one "add" per item with its own position, not a single event for the whole batch.
    list.addAll({json("a"), json("c")});
    list.addItemAt("b", 2);
    // The list holds three items here, so position 4 is one past the end and appends.
    list.addItemAt("z", 4);
    EXPECT_EQ(list.getItemAt(2), "b");
    EXPECT_EQ(list.getItemIndex("c"), 3);
    // An absent item is answered with 0, which cannot be mistaken for a position.
    EXPECT_EQ(list.getItemIndex("nope"), 0);
    EXPECT_EQ(list.removeItemAt(4), "z");
    list.removeItem("a");
    list.clean();
    EXPECT_EQ(seen, (std::vector<std::string>{"add 1 \"a\"", "add 2 \"c\"", "add 2 \"b\"", "add 4 \"z\"",
                                              "remove 4", "remove 1", "clean"}));
    EXPECT_EQ(list.size(), 0u);
}

TEST(Array, IndexOutOfRangeAssertsAndLeavesListUnchanged) {
    korin::Array list;
    list.addAll({json(1), json(2)});
    // With two items, insertion accepts positions 1 to 3, so 4 and 0 fail, while reading stops at
    // 2. removeItem(7) finds no such item and therefore reports index 0.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { list.addItemAt(9, 4); }, "Index out of range(index=4)."},
        {[&] { list.addItemAt(9, 0); }, "Index out of range(index=0)."},
        {[&] { list.getItemAt(3); }, "Index out of range(index=3)."},
        {[&] { list.removeItemAt(-1); }, "Index out of range(index=-1)."},
        {[&] { list.removeItem(7); }, "Index out of range(index=0)."},
    };
    for (const auto& [call, text] : cases) {
        try {
            call();
            ADD_FAILURE() << "no assertion for " << text;
        } catch (const AssertionError& e) {
            EXPECT_EQ(e.what(), text);
        }
        // Checked after each case, so the range test has to come before any change to the list.
        EXPECT_EQ(list.items(), (std::vector<json>{1, 2}));
    }
}

TEST(Array, SortByFieldAndComparator) {
    korin::Array list;
    list.addAll({json{{"n", 2}, {"id", "b"}}, json{{"n", 1}, {"id", "a"}}, json{{"n", 3}, {"id", "c"}}});
    int refreshes = 0;
    list.addEventListener(Event::CHANGE, Listener([&](const Event& e) {
                              if (e.arg<std::string>(0) == "refresh") ++refreshes;
                          }));
    auto ids = [&] {
        std::string s;
        for (const json& j : list.items()) s += j["id"].get<std::string>();
        return s;
    };
    list.sortByField("n");
    EXPECT_EQ(ids(), "abc");
    // The second argument turns the order to descending.
    list.sortByField("n", true);
    EXPECT_EQ(ids(), "cba");
    list.sort([](const json& a, const json& b) { return a["id"] < b["id"]; });
    EXPECT_EQ(ids(), "abc");
    // Each of the three sorts announces itself with exactly one "refresh".
    EXPECT_EQ(refreshes, 3);

    korin::Array plain;
    plain.addAll({json(3), json(1), json(2)});
    // Without a field name the items themselves are compared.
    plain.sortByField();
    EXPECT_EQ(plain.items(), (std::vector<json>{1, 2, 3}));
}

TEST(Logger, WritesBeforeInitAreDroppedAndTheFirstFileStays) {
    // Another test may have left a log open; closing it makes the next write one that happens
    // before init.
    korin::Logger::close();
    EXPECT_NO_THROW(korin::Logger::writelinef("lost %d", 1));
    const std::string first = std::string(KZ_BINARY_DIR) + "/korin_logger_first.txt";
    const std::string second = std::string(KZ_BINARY_DIR) + "/korin_logger_second.txt";
    // A file left by an earlier run would make the final check on the second path fail.
    std::remove(second.c_str());
    ASSERT_TRUE(korin::Logger::init(first));
    // A second init is refused while a log is open, so the writes below still go to the first
    // file.
    EXPECT_FALSE(korin::Logger::init(second));
    korin::Logger::write("a");
    korin::Logger::writef("%s", "b");
    korin::Logger::writeline("c");
    korin::Logger::writelinef("%d", 4);
    // Closing comes before reading, so that buffered text has reached the file.
    korin::Logger::close();
    std::ifstream in(first);
    std::stringstream text;
    text << in.rdbuf();
    // write and writef add no line break, while writeline and writelinef end the line. "a", "b"
    // and "c" therefore share one line, and the text written before init is absent.
    EXPECT_EQ(text.str(), "abc\n4\n");
    EXPECT_FALSE(std::ifstream(second).good());
}

}  // namespace
