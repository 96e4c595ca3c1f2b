// Records read a document's cells as the table loaders ask for them: the same values and
// faults whichever way the document was read, the right cell whatever place a column has in
// a row, and the document kept alive by the records made from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzDataRecord.hpp"

namespace {

std::shared_ptr<const korin::JsonTree> treeOf(const std::string& text) {
    return KzDataModule::read_text("test.json", text);
}

// The fault a read raises ("file: field path: reason"); "" when it raises none.
template <class Read>
std::string faultOf(Read&& read) {
    try {
        read();
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "test.json");
        return e.what();
    }
    return "";
}

TEST(KzDataRecord, AColumnIsReadFromEachRowWhereverItStands) {
    // "c" is the third member of the first row, the second of the next, absent from the
    // third, and the first of the last; rows alternate, as loaders of two tables interleave.
    const KzDataRecord doc("test.json", treeOf(R"({
        "1": {"a": 1, "b": 2, "c": 3},
        "2": {"b": 20, "c": 30},
        "3": {"a": 100, "b": 200},
        "4": {"c": 4000, "d": 5000, "e": 6000}
    })"));
    const char* const column = "c";
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(doc.field("1").require_int(column), 3);
        EXPECT_EQ(doc.field("2").require_int(column), 30);
        EXPECT_FALSE(doc.field("3").has(column));
        EXPECT_FALSE(doc.field("3").optional_int(column).has_value());
        EXPECT_EQ(doc.field("4").require_int(column), 4000);
        EXPECT_EQ(doc.field("4").optional_int(column), 4000);
        EXPECT_EQ(doc.field("1").require_int("a"), 1);
        EXPECT_EQ(doc.field("3").require_int("a"), 100);
    }
    // The same name text at another address, and at one address a name found, then a longer
    // one that begins like it.
    EXPECT_EQ(doc.field("2").require_int(std::string("c")), 30);
    const std::string names = "dd";
    EXPECT_EQ(doc.field("4").require_int(std::string_view(names.data(), 1)), 5000);
    EXPECT_FALSE(doc.field("4").has(std::string_view(names.data(), 2)));
    EXPECT_EQ(doc.field("4").require_int(std::string_view(names.data(), 1)), 5000);
    EXPECT_NE(faultOf([&] { doc.field("3").require_int(column); }).find("field 3.c: missing"),
              std::string::npos);
}

TEST(KzDataRecord, ReadsAndFaultsAreTheSameForATreeAndALibraryDocument) {
    const std::string text = R"({
        "z": {"list": [1, "two", 3.5], "flag": 1, "name": "a\"b\u00e9", "n\u0061me2": "x", "null": null},
        "10": {"real": 2.0, "big": 18446744073709551615, "neg": -7},
        "9": {"b": 1, "b": "later"}
    })";
    const KzDataRecord fromTree("test.json", treeOf(text));
    const KzDataRecord fromLibrary("test.json", nlohmann::json::parse(text));
    for (const KzDataRecord* doc : {&fromTree, &fromLibrary}) {
        // Members in key text order, the later value of a key written twice.
        std::vector<std::string> keys;
        doc->for_each_member([&](const std::string& key, const KzDataRecord&) { keys.push_back(key); });
        EXPECT_EQ(keys, (std::vector<std::string>{"10", "9", "z"}));
        EXPECT_EQ(doc->field("9").require_string("b"), "later");
        EXPECT_EQ(doc->field("9").size(), 1u);

        const KzDataRecord z = doc->field("z");
        EXPECT_EQ(z.require_string("name"), "a\"b\xc3\xa9");
        EXPECT_EQ(z.field("name2").as_string(), "x");
        EXPECT_TRUE(z.require_bool("flag"));
        EXPECT_TRUE(z.field("null").is_null());
        EXPECT_FALSE(z.optional_string("null").has_value());
        EXPECT_EQ(z.field("list").at(2).as_number(), 3.5);
        EXPECT_EQ(z.field("list").json(), nlohmann::json::parse(R"([1, "two", 3.5])"));
        EXPECT_EQ(doc->field("10").require_int("real"), 2);
        EXPECT_EQ(doc->field("10").require_int("neg"), -7);
        EXPECT_EQ(doc->field("10").field("big").json().type(), nlohmann::json::value_t::number_unsigned);
        EXPECT_EQ(doc->json(), nlohmann::json::parse(text));

        EXPECT_EQ(faultOf([&] { z.require_int_list("list"); }),
                  "test.json: field z.list[1]: expected a whole number, found a text");
        EXPECT_EQ(faultOf([&] { z.require_int("name"); }),
                  "test.json: field z.name: expected a whole number, found a text");
        EXPECT_EQ(faultOf([&] { z.field("list").at(3); }),
                  "test.json: field z.list[3]: missing (list has 3)");
        EXPECT_EQ(faultOf([&] { z.require_number("missing"); }), "test.json: field z.missing: missing");
        EXPECT_EQ(faultOf([&] { z.field("list").require_int("a"); }),
                  "test.json: field z.list: expected a record, found a list");
        EXPECT_EQ(faultOf([&] { doc->field("10").require_bool("neg"); }),
                  "test.json: field 10.neg: expected a flag (true, false, 0 or 1), found a whole number");
        EXPECT_EQ(faultOf([&] { z.optional_number("name"); }),
                  "test.json: field z.name: expected a number, found a text");
    }
}

TEST(KzDataRecord, RecordsKeepTheirDocumentAlive) {
    // Made from a document that is gone at once, and from a record that is gone too.
    const KzDataRecord cell =
        KzDataRecord("test.json", nlohmann::json::parse(R"({"a": {"b": [5, 6]}})")).field("a");
    const KzDataRecord entry = KzDataRecord("test.json", treeOf(R"({"a": ["x", "yz"]})")).field("a").at(1);
    EXPECT_EQ(cell.require_int_list("b"), (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(cell.path(), "a");
    EXPECT_EQ(entry.as_string(), "yz");
    EXPECT_EQ(entry.path(), "a[1]");
}

TEST(KzDataRecord, TextsTheQuickReadersLeaveAreReadTheOrdinaryWay) {
    // A byte-order mark and a whole number past 64 bits: the library's reading.
    const KzDataRecord doc("test.json", treeOf("\xef\xbb\xbf{\"a\": 18446744073709551616}"));
    EXPECT_EQ(doc.field("a").json().type(), nlohmann::json::value_t::number_float);
    EXPECT_EQ(doc.require_number("a"), 18446744073709551616.0);
    // A syntax fault names the file and its place, as KzDataModule::parse names it.
    try {
        KzDataModule::read_text("test.json", "{\n  \"a\": [1,]\n}");
        ADD_FAILURE() << "malformed JSON accepted";
    } catch (const KzDataError& e) {
        EXPECT_EQ(e.file(), "test.json");
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line 2, column 11"), std::string::npos) << e.what();
    }
}

}  // namespace
