// A layout record with a wrong value refuses the layouts module with the file, the field and
// what was wrong, instead of building a misplaced or broken screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzPatchedCopy.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "tests/legacy/DataPatchFixture.hpp"

namespace {

// Breaks a copy of the layout_test record one value at a time and checks that loading the layouts
// module throws a KzDataError with the exact file, field path and reason. Each BadRecord pairs an
// edit with the path and reason it must lead to, and one parameterised body runs them in turn. Two
// further tests use the same fixture for a repeated name, which is logged without failing the
// load, and for a bad list of layouts. A patch has to be in place before layouts() is called,
// since that call raises the fault.
struct BadRecord {
    const char* what;
    std::function<void(nlohmann::json& root)> edit;  // on layout_test's root
    // Counted from the document, so it starts with "root", although edit is handed the root
    // itself: r["children"][0] there is root.children[0] here.
    const char* field;
    // The reason alone. The test puts the file and field in front and compares the whole message,
    // so a reworded fault must be changed here too.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadRecord's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const BadRecord& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class LayoutRecordChecks : public DataPatchTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(LayoutRecordChecks, RefuseTheModuleNamingFileAndField) {
    const BadRecord& c = GetParam();
    patch("layouts/layout_test", [&](nlohmann::json& d) { c.edit(d["root"]); });
    try {
        layouts();
        // Reached only when layouts() returns without throwing; without it an accepted bad value
        // would pass unnoticed.
        ADD_FAILURE() << c.what << " accepted";
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "legacy/Data/layouts/layout_test.json") << c.what;
        EXPECT_EQ(e.field(), c.field) << c.what;
        EXPECT_EQ(std::string(e.what()),
                  std::string("legacy/Data/layouts/layout_test.json: field ") + c.field + ": " + c.error)
            << c.what;
    }
}

// GoogleTest allows no spaces in a case name, so cases are named by position, case0 onwards, and a
// row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRecordChecks,
    ::testing::Values(
        BadRecord{"a misspelt alignment", [](auto& r) { r["children"][0]["horizontalAlign"] = "centre"; },
                  "root.children[0].horizontalAlign", "unknown alignment 'centre'"},
        BadRecord{"a horizontal word as vertical alignment", [](auto& r) { r["verticalAlign"] = "left"; },
                  "root.verticalAlign", "unknown alignment 'left'"},
        BadRecord{"opacity above 255", [](auto& r) { r["children"][0]["opacity"] = 300; },
                  "root.children[0].opacity", "expected 0 to 255"},
        BadRecord{"an anchor outside 0..1", [](auto& r) { r["children"][0]["anchorX"] = 5; },
                  "root.children[0].anchorX", "expected 0 to 1"},
        BadRecord{"a negative width", [](auto& r) { r["children"][1]["width"] = -50; },
                  "root.children[1].width", "expected 0 or more"},
        BadRecord{"a huge percentage", [](auto& r) { r["percentWidth"] = 1e9; }, "root.percentWidth",
                  "expected 0 to 100, or -1"},
        BadRecord{"a colour part above 255",
                  [](auto& r) {
                      // Only the middle part is out of range, so the fault has to point at index 1
                      // and not at the list as a whole.
                      r["children"][0]["fontColor"] = {10, 300, 10};
                  },
                  "root.children[0].fontColor[1]", "expected 0 to 255"},
        BadRecord{"a progress type other than 0 or 1",
                  [](auto& r) {
                      // The root already has four children, 0 to 3, so an appended one is reported
                      // as root.children[4].
                      r["children"].push_back({{"class", "UIProgressTimer"}, {"texture", "t"}, {"type", 7}});
                  },
                  "root.children[4].type", "expected 0 (radial) or 1 (bar)"},
        BadRecord{"a layout file naming no layout",
                  [](auto& r) {
                      // UILayer is a class that can be created, which leaves the symbol as the
                      // only fault; the last case turns this round with a known symbol and a bad
                      // customClass.
                      r["children"].push_back(
                          {{"class", "UIFile"}, {"customClass", "UILayer"}, {"symbol", "nope"}});
                  },
                  "root.children[4].symbol", "no layout 'nope'"},
        BadRecord{"a misspelt class", [](auto& r) { r["children"][0]["class"] = "UIButtn"; },
                  "root.children[0].class", "no creator for 'UIButtn'"},
        BadRecord{"a layout file of a class without a creator",
                  [](auto& r) {
                      r["children"].push_back(
                          {{"class", "UIFile"}, {"customClass", "UILayr"}, {"symbol", "gamepad"}});
                  },
                  "root.children[4].customClass", "no creator for 'UILayr'"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The same name twice under one naming root still builds (the first is the field), so it is
// reported with both places; a standalone record starts a naming root of its own, and the
// classes the builder leaves out are accepted.
TEST_F(DataPatchTest, LayoutNamesTwiceUnderOneNamingRootAreReported) {
    // The first "check" lands at root.children[4] and repeats the name of root.children[0]. The
    // second sits inside the standalone layer at index 5 and must not count as a repeat.
    patch("layouts/layout_test", [](nlohmann::json& d) {
        auto& kids = d["root"]["children"];
        kids.push_back({{"class", "UIImage"}, {"name", "check"}});
        kids.push_back({{"class", "UILayer"},
                        {"name", "own"},
                        {"standalone", true},
                        {"children", {{{"class", "UIImage"}, {"name", "check"}}}}});
    });
    // Has to exist before layouts() runs, because the report is written during the load.
    engine::LogCapture log;
    ASSERT_NO_THROW(layouts());
    EXPECT_TRUE(
        log.contains("[ERR] [layouts] legacy/Data/layouts/layout_test.json: name 'check' at "
                     "root.children[4], first at root.children[0] under one naming root"));
    int reports = 0;
    // Each matching line adds 1. A total of 1 shows that the "check" inside the standalone layer
    // was not reported.
    for (const auto& line : log.lines()) reports += line.find("under one naming root") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// A patched list that leaves out a layout a packaged record includes is the copy at fault:
// the error names the list, so the list is the copy refused and the packaged one loads.
TEST_F(DataPatchTest, APatchedListLeavingOutAnIncludedLayoutIsTheCopyRefused) {
    patch("layouts", [](nlohmann::json& d) {
        auto& order = d["order"];
        order.erase(std::find(order.begin(), order.end(), "gamepad_skill_button"));
    });
    // A direct load lets the fault through, so its file, field and text can be checked before the
    // load that recovers from it.
    try {
        layouts();
        ADD_FAILURE() << "the list was accepted";
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "legacy/Data/layouts.json");
        EXPECT_EQ(e.field(), "order");
        EXPECT_NE(std::string(e.what()).find("does not name layout 'gamepad_skill_button', which "
                                             "legacy/Data/layouts/layout_gamepad.json includes at "
                                             "root.children[1].symbol"),
                  std::string::npos)
            << e.what();
    }
    engine::LogCapture log;
    // The bad patch is still in place, yet this load must not throw as the direct one did.
    ASSERT_NO_THROW(kz_load_refusing_bad_patches([] { layouts(); }));
    // The patched order lacks this name, so finding the layout shows that the packaged list was
    // used.
    EXPECT_NE(layouts().get("gamepad_skill_button"), nullptr);
    EXPECT_TRUE(log.contains("legacy/Data/layouts.json: field order: does not name layout"));
}

}  // namespace
