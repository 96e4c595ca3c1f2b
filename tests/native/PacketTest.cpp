/*
 * Checks the packet wire format from both ends. Fields are written into a Packet, or through a
 * FrameWriter straight into a byte stream, and become a frame: a four-byte length, a two-byte
 * type, then the fields, high byte first. FrameReader cuts incoming bytes back into packets,
 * however they were split, and PacketReader reads the fields in the order they were written.
 * Errors stick at their own level: an unencodable packet yields no frame, a reader that ran short
 * answers zeros, and a stream with an impossible length yields nothing more.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/ByteStream.hpp"
#include "platform/native/FrameReader.hpp"
#include "platform/native/FrameWriter.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"

using korin::ByteStream;
using korin::FrameReader;
using korin::FrameWriter;
using korin::Packet;
using korin::PacketReader;

namespace {

// Uses EXPECT and falls back to a blank packet, since gtest's ASSERT macros need a function that
// returns void. The caller then fails on its own checks and does not dereference an empty
// optional. The packet is returned as a copy, so it outlives the local reader.
Packet decodeOne(const std::vector<uint8_t>& frame) {
    FrameReader reader;
    reader.feed(frame);
    auto packet = reader.take();
    EXPECT_TRUE(packet.has_value());
    return packet ? *packet : Packet();
}

}  // namespace

// An unset type reads as 0, and 0 is also a type that gets sent, as in
// ManyFramesInOneFeedComeOutInOrder. So hasType() is what tells the two apart.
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
    // The length counts what follows it: 2 bytes of type, 4 for the uint, 2 + 3 for the string and
    // 1 for the byte give 12, or 0x0c. The whole frame is therefore 16 bytes. A string carries its
    // byte count in two bytes ahead of its text and has no terminator.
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
    // 65535 is the longest string that the two-byte length can describe; one byte more makes a
    // packet bad, as UnencodableWritesMakeItBadAndUnsendable checks.
    p.writeString(std::string(65535, 'x'));

    Packet q = decodeOne(p.encode());
    EXPECT_EQ(q.getType(), 77);
    // Fields carry no tag of their kind on the wire, so the reads below must repeat the kinds and
    // order of the writes above.
    PacketReader in(q);
    EXPECT_EQ(in.readUint(), 0u);
    EXPECT_EQ(in.readUint(), 0xFFFFFFFFu);
    EXPECT_EQ(in.readInt(), -1);
    EXPECT_EQ(in.readInt(), INT32_MIN);
    EXPECT_EQ(in.readInt(), INT32_MAX);
    EXPECT_EQ(in.readUshort(), 0xFFFF);
    EXPECT_EQ(in.readShort(), -32768);
    EXPECT_EQ(in.readUbyte(), 255);
    EXPECT_EQ(in.readByte(), -128);
    EXPECT_EQ(in.readString(), "");
    EXPECT_EQ(in.readString(), "白龙 ok");
    EXPECT_EQ(in.readString(), std::string(65535, 'x'));
    EXPECT_FALSE(in.isBad());
    EXPECT_FALSE(q.isBad());
    // Nothing left over means that each read consumed as many bytes as its write produced; a wrong
    // width could otherwise go unnoticed in the last field.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(PacketReader, ShortPacketsReadAsBadWithZeroAnswers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    // In the last case the uint reads 5, then the string claims 9 bytes where 3 are left. The
    // string reads as empty, and the 0x07 at the end must not turn up as the flag.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"uint cut after two bytes", {0x00, 0x01}},
        {"string prefix cut", {0x00, 0x00, 0x00, 0x05, 0x00}},
        {"string longer than what is left", {0x00, 0x00, 0x00, 0x05, 0x00, 0x09, 'a', 'b', 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet p(5, c.body);
        PacketReader in(p);
        // A handler reading uint, string, ubyte: whatever is missing answers 0 or "".
        const uint32_t first = in.readUint();
        const std::string text = in.readString();
        const uint8_t flag = in.readUbyte();
        EXPECT_TRUE(in.isBad());
        EXPECT_TRUE(p.isBad()) << "the packet is marked for the connection's report";
        EXPECT_FALSE(p.badReason().empty());
        EXPECT_EQ(text, "");
        EXPECT_EQ(flag, 0) << "a read after the reader went bad must not pick up stray bytes";
        // A bad reader reports nothing left, even where unread bytes remain in the body.
        EXPECT_EQ(in.remaining(), 0u);
        // With fewer than 4 bytes the uint itself was cut and reads 0. In the longer bodies it is
        // whole and reads 5, and the string is the first field to fail.
        if (c.body.size() < 4) {
            EXPECT_EQ(first, 0u);
        }
    }
}

TEST(PacketReader, StringViewsAreTheFieldBytesWhereTheyLie) {
    Packet p(6);
    p.writeString("齐天大圣孙悟空");  // 21 bytes, past a short-string buffer
    p.writeString("");
    p.writeUbyte(3);
    Packet q = decodeOne(p.encode());
    PacketReader in(q);
    const std::string_view name = in.readStringView();
    EXPECT_EQ(name, "齐天大圣孙悟空");
    // The view starts 2 bytes into the fields, just past the string's length. It points into q's
    // own bytes, so q must stay alive and unchanged while the view is in use.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(name.data()), q.fields().data() + 2) << "no copy";
    EXPECT_EQ(in.readStringView(), "");
    EXPECT_EQ(in.readUbyte(), 3);
    EXPECT_FALSE(in.isBad());

    // A length prefix past the end reads "" and marks the packet, as readString does.
    Packet cut(5, {0x00, 0x09, 'a', 'b'});
    PacketReader short_in(cut);
    EXPECT_EQ(short_in.readStringView(), "");
    EXPECT_TRUE(short_in.isBad());
    EXPECT_TRUE(cut.isBad());
}

TEST(PacketReader, CountsMustFitTheBytesLeft) {
    // A count followed by `left` bytes, read as records of `each` bytes.
    struct Case {
        const char* name;
        uint32_t count;
        std::size_t left;
        std::size_t each;
        bool fits;
    };
    // A count fits when count times record size is at most the number of bytes left: 3 records of
    // 8 need 24, so 23 are too few. A record size of 0 is taken as 1, which makes 5 records in 4
    // bytes fail. Without that, a size of 0 would let through whatever count the packet claims.
    const std::vector<Case> cases = {
        {"none", 0, 0, 8, true},
        {"exactly enough", 3, 24, 8, true},
        {"one record short", 3, 23, 8, false},
        {"more bytes than needed", 2, 100, 8, true},
        {"all ones, short body", 0xFFFFFFFFu, 8, 24, false},
        {"all ones, one-byte records", 0xFFFFFFFFu, 16, 1, false},
        {"records of zero bytes count as one", 5, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet w(9);
        w.writeUint(c.count);
        for (std::size_t i = 0; i < c.left; ++i) w.writeUbyte(7);
        Packet p(9, w.body());
        PacketReader in(p);
        const uint32_t n = in.readCount(c.each);
        EXPECT_EQ(in.isBad(), !c.fits);
        EXPECT_EQ(n, c.fits ? c.count : 0u) << "a count that cannot fit loops nothing";
        if (!c.fits) {
            // The reason names the refused count, for example "count 3", so a report shows what
            // the packet claimed.
            EXPECT_NE(p.badReason().find("count " + std::to_string(c.count)), std::string::npos)
                << p.badReason();
        }
    }
}

TEST(PacketReader, CountsOfOtherKindsAndNegativeCounts) {
    Packet w(9);
    w.writeInt(-1);
    w.writeUbyte(2);
    Packet p(9, w.body());
    {
        PacketReader in(p);
        // checkCount() judges a number that has already been read, for counts sent as something
        // other than a uint. Here -1 gives 0, so a loop over the result does not run.
        EXPECT_EQ(in.checkCount(in.readInt(), 4), 0u);
        EXPECT_TRUE(in.isBad()) << "a negative count is malformed";
        // The byte 2 is still in the body, but the reader went bad at the count and answers 0.
        EXPECT_EQ(in.readUbyte(), 0);
    }
    // The first byte is the count 2, and the two ushorts after it fill the 4 remaining bytes
    // exactly.
    Packet q(9, std::vector<uint8_t>{2, 0, 1, 0, 2});
    PacketReader in(q);
    EXPECT_EQ(in.checkCount(in.readUbyte(), PacketReader::kUshort), 2u);
    EXPECT_EQ(in.readUshort(), 1);
    EXPECT_EQ(in.readUshort(), 2);
    EXPECT_FALSE(in.isBad());
}

TEST(PacketReader, EveryReaderStartsAtTheFirstField) {
    // Two listeners of one packet each read it whole; one running short does not spoil the
    // next one's reads, but the packet stays marked for the report.
    Packet w(3);
    w.writeUint(77);
    Packet p(3, w.body());
    // The position and the bad state belong to the reader, while the packet keeps a mark of its
    // own. That is why the second reader starts again at 77 and stays good although the packet is
    // already marked.
    PacketReader first(p);
    EXPECT_EQ(first.readUint(), 77u);
    first.readString();
    EXPECT_TRUE(first.isBad());
    PacketReader second(p);
    EXPECT_EQ(second.readUint(), 77u);
    EXPECT_FALSE(second.isBad());
    EXPECT_TRUE(p.isBad());
}

TEST(PacketReader, TrailingFieldsAreIgnored) {
    Packet p(1);
    p.writeUint(3);
    p.writeString("unused");
    Packet q = decodeOne(p.encode());
    PacketReader in(q);
    EXPECT_EQ(in.readUint(), 3u);
    // Stopping early is no error: a packet may carry more fields than its reader asks for.
    EXPECT_FALSE(in.isBad());
    EXPECT_FALSE(q.isBad());
}

TEST(Packet, UnencodableWritesMakeItBadAndUnsendable) {
    Packet longString(1);
    // 65536 bytes is one more than the two-byte string length can express.
    longString.writeString(std::string(65536, 'y'));
    EXPECT_TRUE(longString.isBad());
    EXPECT_TRUE(longString.encode().empty());

    Packet huge(1);
    const std::string chunk(60000, 'z');
    // Each string fits its own length field, so it is the sum that fails. A string takes 60002
    // bytes with its length: 17 of them make 1020034 and still fit in 1 MiB (1048576), while the
    // 18th brings the total to 1080036.
    for (int i = 0; i < 20; ++i) huge.writeString(chunk);  // ~1.2 MB of fields
    EXPECT_TRUE(huge.isBad());
    // The two bytes already present show that a refused encodeTo() leaves earlier contents alone.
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

    // The frames take 18 and 10 bytes, so the cut runs from 0 to 28, both ends included, where one
    // of the two pieces is empty. A cut at 20 lets the first packet out at once and leaves two
    // bytes of the second frame's length, which the reader must keep until the next feed.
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
        PacketReader a0(got[0]);
        EXPECT_EQ(a0.readUint(), 123456u);
        EXPECT_EQ(a0.readString(), "第一");
        EXPECT_EQ(got[1].getType(), 11);
        EXPECT_EQ(PacketReader(got[1]).readInt(), -5);
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(FrameReader, ManyFramesInOneFeedComeOutInOrder) {
    std::vector<uint8_t> stream;
    for (uint16_t i = 0; i < 500; ++i) {
        Packet p(i);
        // The largest value is 499 * 3 = 1497, so the cast to 16 bits loses nothing.
        p.writeUshort(static_cast<uint16_t>(i * 3));
        p.encodeTo(stream);
    }
    FrameReader reader;
    reader.feed(stream);
    for (uint16_t i = 0; i < 500; ++i) {
        auto p = reader.take();
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->getType(), i);
        EXPECT_EQ(PacketReader(*p).readUshort(), i * 3);
    }
    // An empty optional is the plain answer for no complete frame; it does not mean that the
    // stream is broken.
    EXPECT_FALSE(reader.take().has_value());
}

TEST(FrameReader, LengthOutsideTheLimitsBreaksTheStream) {
    struct Case {
        const char* name;
        uint32_t length;
        bool accepted;
    };
    // The length includes the two-byte type but not its own four bytes. So 2 is the smallest that
    // makes sense, and 1 MiB is the largest accepted.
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
        // The length is put together by hand, high byte first, so that it can take values outside
        // the limits.
        std::vector<uint8_t> frame = {static_cast<uint8_t>(c.length >> 24),
                                      static_cast<uint8_t>(c.length >> 16),
                                      static_cast<uint8_t>(c.length >> 8), static_cast<uint8_t>(c.length)};
        // For a refused length just these four bytes are fed. The reader therefore has to decide
        // from the length alone, without waiting for a body that may not come.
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

TEST(FrameReader, DecodeInChunksGivesThePacketsThatTakeGives) {
    // Three frames, the middle one large enough to span several chunks; every packet handed
    // over is kept as a copy, which must stay intact while the reader's bytes move on.
    std::vector<uint8_t> stream;
    Packet a(10);
    a.writeUint(123456);
    a.writeString("第一");
    a.encodeTo(stream);
    Packet b(11);
    b.writeString(std::string(300, 'b'));
    b.encodeTo(stream);
    Packet c(12);
    c.encodeTo(stream);

    // A chunk of 1 splits every field, 5 ends the first chunk one byte into the type, and the full
    // 332 bytes bring the three frames in a single call. With chunks of 64 the middle frame, 308
    // bytes long, begins in the first chunk and ends in the last.
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{5}, std::size_t{17}, std::size_t{64}, stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameReader reader;
        std::vector<Packet> got;
        std::vector<uint8_t> piece;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // Each chunk in a buffer that is overwritten afterwards, as a socket's would be.
            piece.assign(stream.begin() + std::ptrdiff_t(at),
                         stream.begin() + std::ptrdiff_t(std::min(stream.size(), at + chunk)));
            // The callback gets the packet by reference, and push_back copies it.
            reader.decode(piece.data(), piece.size(), [&](Packet& p) { got.push_back(p); });
            // A packet that still pointed into the chunk would now read 0xEE and fail the
            // comparisons below.
            std::fill(piece.begin(), piece.end(), 0xEE);
        }
        ASSERT_EQ(got.size(), 3u);
        PacketReader a0(got[0]);
        EXPECT_EQ(a0.readUint(), 123456u);
        EXPECT_EQ(a0.readString(), "第一");
        EXPECT_EQ(PacketReader(got[1]).readString(), std::string(300, 'b'));
        EXPECT_EQ(got[2].getType(), 12);
        EXPECT_TRUE(got[2].fields().empty());
        EXPECT_EQ(reader.buffered(), 0u);
        // Copies encode to the very frames that were sent.
        std::vector<uint8_t> again;
        for (const Packet& p : got) p.encodeTo(again);
        EXPECT_EQ(again, stream);
    }
}

TEST(FrameReader, DecodeStopsAtABrokenLength) {
    Packet sound(3);
    sound.writeUbyte(7);
    std::vector<uint8_t> stream = sound.encode();
    // The length is 0xFFFFFFFF, far over the limit. A sound frame follows it, but once a length is
    // wrong the reader has no reliable place to look for the next one.
    const std::vector<uint8_t> broken = {0xFF, 0xFF, 0xFF, 0xFF, 0, 1};
    stream.insert(stream.end(), broken.begin(), broken.end());
    const std::vector<uint8_t> after = sound.encode();
    stream.insert(stream.end(), after.begin(), after.end());
    FrameReader reader;
    int seen = 0;
    reader.decode(stream.data(), stream.size(), [&](Packet& p) {
        ++seen;
        EXPECT_EQ(PacketReader(p).readUbyte(), 7);
    });
    EXPECT_EQ(seen, 1) << "the frames after the broken length are not read";
    EXPECT_TRUE(reader.isBroken());
    EXPECT_EQ(reader.buffered(), 0u);
    // The broken state outlasts the call: even a sound frame handed to the same reader is dropped.
    reader.decode(after.data(), after.size(), [&](Packet&) { ++seen; });
    EXPECT_EQ(seen, 1);
}

TEST(Packet, RecycledBuffersCarryNothingOver) {
    // A packet written after a longer one ended (and left its buffer behind) holds exactly its
    // own fields; so does one copied or assigned over a packet with more fields.
    {
        // The inner block ends this packet before the next one is written, so that its buffer is
        // free to be used again.
        Packet longer(1);
        longer.writeString(std::string(200, 'x'));
        longer.encode();
    }
    Packet p(0x0304);
    p.writeUshort(0xBEEF);
    p.writeString("xy");
    // The length is 8: the type, the ushort, the string's length and its two letters take 2 bytes
    // each.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x08, 0x03, 0x04,
                                           0xBE, 0xEF, 0x00, 0x02, 'x',  'y'};
    EXPECT_EQ(p.encode(), expected);
    // Skipping 6 bytes passes the four of the length and the two of the type; body() holds the
    // fields alone.
    EXPECT_EQ(p.body(), std::vector<uint8_t>(expected.begin() + 6, expected.end()));

    Packet many(9);
    // Leaves 160 bytes of 0xFF in the target. The assigned packet has 6 bytes of fields, so
    // anything kept from the old contents would show in the encoded frame.
    for (int i = 0; i < 40; ++i) many.writeUint(0xFFFFFFFFu);
    many = p;
    EXPECT_EQ(many.encode(), expected);
    Packet moved(std::move(many));
    EXPECT_EQ(moved.encode(), expected);
    // Writes after body() show in the next body().
    moved.writeUbyte(9);
    EXPECT_EQ(moved.body().size(), expected.size() - 6 + 1);
    EXPECT_EQ(moved.body().back(), 9);
}

TEST(FrameWriter, FramesWrittenIntoTheStreamAreThePacketsFrames) {
    // The same fields through a packet and straight into a stream that already holds a frame:
    // the stream gains exactly the packet's frame. Sizes cross the writer's growth steps.
    for (std::size_t text : {std::size_t{0}, std::size_t{10}, std::size_t{49}, std::size_t{50}, std::size_t{58}, std::size_t{59}, std::size_t{241},
                             std::size_t{242}, std::size_t{700}}) {
        // The frame is 15 bytes longer than the text, so 49 and 50 give frames of 64 and 65 bytes,
        // and 241 and 242 give 256 and 257.
        SCOPED_TRACE(text);
        // The generic parameter lets one list of writes serve Packet and FrameWriter alike, so the
        // two frames cannot differ through a mistake in the test.
        auto fill = [&](auto& w) {
            w.writeUint(0xA1B2C3D4u);
            w.writeShort(-2);
            w.writeString(std::string(text, 's'));
            w.writeByte(-128);
        };
        Packet p(0x0A0B);
        fill(p);
        std::vector<uint8_t> stream = Packet(1).encode();
        std::vector<uint8_t> expected = stream;
        p.encodeTo(expected);
        FrameWriter w(stream, 0x0A0B);
        fill(w);
        // The frame counts only once finish() has returned true; a writer destroyed before that
        // takes its bytes back.
        EXPECT_TRUE(w.finish());
        EXPECT_EQ(stream, expected);
    }
}

TEST(FrameWriter, AnUnfinishedOrBadFrameLeavesTheStreamAsItWas) {
    const std::vector<uint8_t> before = Packet(1).encode();
    std::vector<uint8_t> stream = before;
    for (std::size_t text : {std::size_t{5}, std::size_t{500}}) {
        // The writer is destroyed at the end of each pass without finish(). The longer text
        // repeats the check for a frame that needs far more room than the stream began with.
        FrameWriter w(stream, 2);
        w.writeString(std::string(text, 'u'));
    }
    EXPECT_EQ(stream, before) << "a writer that ends unfinished takes its frame back";
    {
        FrameWriter w(stream, 3);
        w.writeUint(1);
        w.writeString(std::string(65536, 'y'));
        EXPECT_TRUE(w.isBad());
        EXPECT_FALSE(w.finish());
    }
    EXPECT_EQ(stream, before) << "a bad frame is never left in the stream";
    {
        FrameWriter w(stream, 4);
        const std::string chunk(60000, 'z');
        for (int i = 0; i < 20; ++i) w.writeString(chunk);  // past the frame limit
        EXPECT_FALSE(w.finish());
    }
    EXPECT_EQ(stream, before);
    // After three frames were taken back the stream must still accept a new one, and a frame
    // without fields is a valid one.
    FrameWriter empty(stream, 5);
    EXPECT_TRUE(empty.finish());
    FrameReader reader;
    reader.feed(stream);
    // Takes out the frame that was in the stream from the start, so the next packet is the one
    // just written.
    reader.take();
    auto p = reader.take();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->getType(), 5);
    EXPECT_TRUE(p->fields().empty());
}

namespace {

std::vector<uint8_t> bytesOf(const ByteStream& stream) {
    // The braces hold two pointers, which cannot convert to uint8_t, so this picks the range
    // constructor and copies the bytes. The result is a snapshot that later writes to the stream
    // do not change.
    return {stream.data(), stream.data() + stream.size()};
}

}  // namespace

TEST(ByteStreamFrames, FramesWrittenIntoTheStreamAreThePacketsFrames) {
    // The same fields through a packet and straight into a byte stream that already holds
    // frames: each gains exactly the packet's frame, also when the fields outgrow the
    // stream's room halfway through a frame (what was written of it moves along).
    ByteStream stream;
    // Both buffers keep growing over the whole loop, so a frame that damaged an earlier one would
    // show in the comparison. The last text, of 3 bytes, checks a small frame right after a large
    // one.
    std::vector<uint8_t> expected;
    for (std::size_t text :
         {std::size_t{0}, std::size_t{10}, std::size_t{58}, std::size_t{59}, std::size_t{241},
          std::size_t{242}, std::size_t{700}, std::size_t{5000}, std::size_t{3}}) {
        SCOPED_TRACE(text);
        // The other field kinds, and a string that may come first in the room.
        auto fill = [&](auto& w) {
            w.writeUshort(0xBEEF);
            w.writeString(std::string(text, 'b'));
            w.writeInt(-7);
            w.writeUbyte(0x80);
        };
        Packet p(0x0C0D);
        fill(p);
        p.encodeTo(expected);
        FrameWriter w(stream, 0x0C0D);
        fill(w);
        EXPECT_TRUE(w.finish());
        EXPECT_EQ(bytesOf(stream), expected);
        // A fresh stream for each size, to compare a lone frame with what encode() returns.
        ByteStream copied;
        ASSERT_TRUE(p.encodeTo(copied));
        EXPECT_EQ(bytesOf(copied), p.encode());
    }
}

TEST(ByteStreamFrames, AnUnfinishedOrBadFrameLeavesTheStreamAsItWas) {
    ByteStream stream;
    ASSERT_TRUE(Packet(1).encodeTo(stream));
    const std::vector<uint8_t> before = bytesOf(stream);
    for (std::size_t text : {std::size_t{5}, std::size_t{500}}) {
        FrameWriter w(stream, 2);
        w.writeString(std::string(text, 'u'));
    }
    EXPECT_EQ(bytesOf(stream), before) << "a writer that ends unfinished leaves nothing behind";
    {
        FrameWriter w(stream, 3);
        w.writeUint(1);
        w.writeString(std::string(65536, 'y'));
        EXPECT_TRUE(w.isBad());
        EXPECT_FALSE(w.finish());
    }
    EXPECT_EQ(bytesOf(stream), before) << "a bad frame is never left in the stream";
    Packet bad(4);
    bad.writeString(std::string(65536, 'y'));
    // A bad packet is refused as a whole: encodeTo() answers false and the stream keeps just its
    // first frame.
    EXPECT_FALSE(bad.encodeTo(stream));
    EXPECT_EQ(bytesOf(stream), before);
}

TEST(ByteStreamFrames, AFrameStopsAtTheFrameLimitWhateverRoomTheStreamHas) {
    // A stream whose room is far larger than a frame: the fields still stop at the limit.
    ByteStream stream;
    const std::vector<uint8_t> filler(3 * korin::kMaxFrameBytes, 0);
    stream.append(filler.data(), filler.size());
    stream.clear();
    const std::string chunk(65533, 'z');  // 65535 bytes on the wire
    // Sixteen strings of 65535 bytes make 1048560, the three uints and the ushort add 14, and the
    // type adds 2. That is 1048576, exactly 1 MiB, so a single further byte must fail.
    auto fillToTheLimit = [&](FrameWriter& w) {
        for (int i = 0; i < 16; ++i) w.writeString(chunk);
        w.writeUint(1);
        w.writeUint(2);
        w.writeUint(3);
        w.writeUshort(4);  // the type and the fields are now exactly the limit
    };
    {
        FrameWriter w(stream, 6);
        fillToTheLimit(w);
        w.writeUbyte(5);
        EXPECT_TRUE(w.isBad());
        EXPECT_FALSE(w.finish());
    }
    EXPECT_TRUE(stream.empty());
    // The same stream then takes a frame of the full size, which shows that the refused one left
    // it usable.
    FrameWriter w(stream, 7);
    fillToTheLimit(w);
    ASSERT_TRUE(w.finish());
    // The limit covers the type and the fields; the length bytes come on top of it.
    EXPECT_EQ(stream.size(), korin::kFrameLengthBytes + korin::kMaxFrameBytes);
    FrameReader reader;
    reader.feed(stream.data(), stream.size());
    auto p = reader.take();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->getType(), 7);
    EXPECT_EQ(p->fields().size(), korin::kMaxFrameBytes - korin::kFrameTypeBytes);
}
