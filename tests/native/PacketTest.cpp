#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"

using korin::FrameReader;
using korin::Packet;

namespace {

Packet decodeOne(const std::vector<uint8_t>& frame) {
    FrameReader reader;
    reader.feed(frame);
    auto packet = reader.take();
    EXPECT_TRUE(packet.has_value());
    return packet ? *packet : Packet();
}

}  // namespace

TEST(Packet, TypeIsUnsetUntilGiven) {
    Packet blank;
    EXPECT_FALSE(blank.hasType());
    EXPECT_EQ(blank.getType(), 0);
    Packet typed(0x1234);
    EXPECT_TRUE(typed.hasType());
    EXPECT_EQ(typed.getType(), 0x1234);
    EXPECT_TRUE(typed.body().empty());
    blank.setType(9);
    EXPECT_TRUE(blank.hasType());
    EXPECT_EQ(blank.getType(), 9);
}

TEST(Packet, FrameLayoutIsLengthTypeThenFieldsInOrder) {
    Packet p(0x0102);
    p.writeUint(7);
    p.writeString("abc");
    p.writeByte(1);
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x0c, 0x01, 0x02, 0x00, 0x00,
                                           0x00, 0x07, 0x00, 0x03, 'a',  'b',  'c',  0x01};
    EXPECT_EQ(p.encode(), expected);
}

TEST(Packet, EveryKindRoundTripsAtItsExtremes) {
    Packet p(77);
    p.writeUint(0);
    p.writeUint(0xFFFFFFFFu);
    p.writeInt(-1);
    p.writeInt(INT32_MIN);
    p.writeInt(INT32_MAX);
    p.writeUshort(0xFFFF);
    p.writeShort(-32768);
    p.writeUbyte(255);
    p.writeByte(-128);
    p.writeString("");
    p.writeString("白龙 ok");
    p.writeString(std::string(65535, 'x'));

    Packet q = decodeOne(p.encode());
    EXPECT_EQ(q.getType(), 77);
    EXPECT_EQ(q.readUint(), 0u);
    EXPECT_EQ(q.readUint(), 0xFFFFFFFFu);
    EXPECT_EQ(q.readInt(), -1);
    EXPECT_EQ(q.readInt(), INT32_MIN);
    EXPECT_EQ(q.readInt(), INT32_MAX);
    EXPECT_EQ(q.readUshort(), 0xFFFF);
    EXPECT_EQ(q.readShort(), -32768);
    EXPECT_EQ(q.readUbyte(), 255);
    EXPECT_EQ(q.readByte(), -128);
    EXPECT_EQ(q.readString(), "");
    EXPECT_EQ(q.readString(), "白龙 ok");
    EXPECT_EQ(q.readString(), std::string(65535, 'x'));
    EXPECT_FALSE(q.isBad());
    EXPECT_EQ(q.remaining(), 0u);
}

TEST(Packet, ShortPacketsReadAsBadWithZeroAnswers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"uint cut after two bytes", {0x00, 0x01}},
        {"string prefix cut", {0x00, 0x00, 0x00, 0x05, 0x00}},
        {"string longer than what is left", {0x00, 0x00, 0x00, 0x05, 0x00, 0x09, 'a', 'b', 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet p(5, c.body);
        // A handler reading uint, string, ubyte: whatever is missing answers 0 or "".
        const uint32_t first = p.readUint();
        const std::string text = p.readString();
        const uint8_t flag = p.readUbyte();
        EXPECT_TRUE(p.isBad());
        EXPECT_EQ(text, "");
        EXPECT_EQ(flag, 0) << "a read after the packet went bad must not pick up stray bytes";
        if (c.body.size() < 4) {
            EXPECT_EQ(first, 0u);
        }
    }
}

TEST(Packet, TrailingFieldsAreIgnored) {
    Packet p(1);
    p.writeUint(3);
    p.writeString("unused");
    Packet q = decodeOne(p.encode());
    EXPECT_EQ(q.readUint(), 3u);
    EXPECT_FALSE(q.isBad());
}

TEST(Packet, UnencodableWritesMakeItBadAndUnsendable) {
    Packet longString(1);
    longString.writeString(std::string(65536, 'y'));
    EXPECT_TRUE(longString.isBad());
    EXPECT_TRUE(longString.encode().empty());

    Packet huge(1);
    const std::string chunk(60000, 'z');
    for (int i = 0; i < 20; ++i) huge.writeString(chunk);  // ~1.2 MB of fields
    EXPECT_TRUE(huge.isBad());
    std::vector<uint8_t> out = {1, 2};
    EXPECT_FALSE(huge.encodeTo(out));
    EXPECT_EQ(out.size(), 2u) << "nothing of a bad packet is appended";
}

TEST(FrameReader, SplitAtEveryByteGivesTheSamePackets) {
    Packet a(10);
    a.writeUint(123456);
    a.writeString("第一");
    Packet b(11);
    b.writeInt(-5);
    std::vector<uint8_t> stream = a.encode();
    const std::vector<uint8_t> second = b.encode();
    stream.insert(stream.end(), second.begin(), second.end());

    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        FrameReader reader;
        std::vector<Packet> got;
        reader.feed(stream.data(), cut);
        while (auto p = reader.take()) got.push_back(*p);
        reader.feed(stream.data() + cut, stream.size() - cut);
        while (auto p = reader.take()) got.push_back(*p);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].getType(), 10);
        EXPECT_EQ(got[0].readUint(), 123456u);
        EXPECT_EQ(got[0].readString(), "第一");
        EXPECT_EQ(got[1].getType(), 11);
        EXPECT_EQ(got[1].readInt(), -5);
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(FrameReader, ManyFramesInOneFeedComeOutInOrder) {
    std::vector<uint8_t> stream;
    for (uint16_t i = 0; i < 500; ++i) {
        Packet p(i);
        p.writeUshort(static_cast<uint16_t>(i * 3));
        p.encodeTo(stream);
    }
    FrameReader reader;
    reader.feed(stream);
    for (uint16_t i = 0; i < 500; ++i) {
        auto p = reader.take();
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->getType(), i);
        EXPECT_EQ(p->readUshort(), i * 3);
    }
    EXPECT_FALSE(reader.take().has_value());
}

TEST(FrameReader, LengthOutsideTheLimitsBreaksTheStream) {
    struct Case {
        const char* name;
        uint32_t length;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"type only", 2, true},
        {"exactly 1 MiB", 1024 * 1024, true},
        {"one byte over 1 MiB", 1024 * 1024 + 1, false},
        {"huge", 0xFFFFFFFFu, false},
        {"no room for the type", 1, false},
        {"zero", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> frame = {static_cast<uint8_t>(c.length >> 24),
                                      static_cast<uint8_t>(c.length >> 16),
                                      static_cast<uint8_t>(c.length >> 8), static_cast<uint8_t>(c.length)};
        if (c.accepted) frame.resize(4 + c.length, 0);
        FrameReader reader;
        reader.feed(frame);
        auto p = reader.take();
        EXPECT_EQ(p.has_value(), c.accepted);
        EXPECT_EQ(reader.isBroken(), !c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(reader.error().empty());
            // A broken stream keeps nothing and answers nothing, even for a sound frame.
            reader.feed(Packet(3).encode());
            EXPECT_FALSE(reader.take().has_value());
            EXPECT_EQ(reader.buffered(), 0u);
        }
    }
}
