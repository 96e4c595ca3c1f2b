#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/native/protocol/Protocol.hpp"

namespace {

// The header is the table people read and edit; the lookup keeps its own list. Reading the
// header's lines catches a constant added there but forgotten in the lookup, or renumbered in one
// place only.
TEST(ProtocolTable, EveryHeaderConstantHasItsNameAndADistinctNumber) {
    std::ifstream in(std::string(KZ_SOURCE_DIR) + "/platform/native/protocol/Protocol.hpp");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();

    const std::regex line(R"(constexpr uint16_t (\w+) = (\d+);)");
    std::set<long> numbers;
    size_t count = 0;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        const long number = std::stol((*it)[2]);
        ++count;
        EXPECT_LE(number, 0xFFFF) << name;
        EXPECT_TRUE(numbers.insert(number).second) << name << " reuses " << number;
        EXPECT_EQ(protocol::name(static_cast<int>(number)), name);
        const std::string prefix = name.substr(0, name.find('_'));
        EXPECT_TRUE(prefix == "PT" || prefix == "ST" || prefix == "SPT" || prefix == "CTW" || prefix == "WTC")
            << name;
    }
    EXPECT_GT(count, 300u);
    // The lookup holds the header's packet types and the four connection events, nothing else.
    EXPECT_EQ(protocol::all().size(), count + 4);
}

TEST(ProtocolTable, NamesForLogs) {
    EXPECT_EQ(protocol::name(PT_PING), "PT_PING");
    EXPECT_EQ(protocol::name(WTC_DRIVE), "WTC_DRIVE");
    EXPECT_EQ(protocol::name(CONNECT_DISCON), "CONNECT_DISCON");
    EXPECT_EQ(protocol::name(CONNECTION_SENDED), "CONNECTION_SENDED");
    EXPECT_EQ(protocol::name(1234), "type 1234");
    EXPECT_EQ(protocol::name(0), "type 0");
    EXPECT_FALSE(protocol::known(1234));
    EXPECT_TRUE(protocol::known(SPT_PING));
}

}  // namespace
