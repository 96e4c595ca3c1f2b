// The packet decoder: a byte stream cut into frames and the fields read through the packet
// reader. Input: a read script (one length byte, then that many operation bytes), one byte
// that picks how the stream is cut into deliveries, then the stream.
//
// Checked: the stream decoded at once and in pieces gives the same packets and the same
// broken state; a packet encodes back to its own frame; a reader never answers more bytes
// than the packet holds, never trusts a count the bytes left cannot hold, and stays bad
// once bad.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzInput.hpp"
#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"

namespace {

struct Decoded {
    uint16_t type;
    std::vector<uint8_t> fields;
    bool operator==(const Decoded&) const = default;
};

void readWithScript(korin::Packet& packet, std::span<const uint8_t> script) {
    korin::PacketReader in(packet);
    const std::size_t total = packet.fields().size();
    bool wasBad = false;
    for (std::size_t i = 0; i < script.size() * 4 && !in.isBad(); ++i) {
        const uint8_t op = script[i % script.size()];
        const std::size_t before = in.remaining();
        kzfuzz::check(before <= total, "more bytes left than the packet holds");
        switch (op % 9) {
            case 0:
                in.readUint();
                break;
            case 1:
                in.readInt();
                break;
            case 2:
                in.readUshort();
                break;
            case 3:
                in.readShort();
                break;
            case 4:
                in.readUbyte();
                break;
            case 5:
                in.readByte();
                break;
            case 6: {
                const std::string s = in.readString();
                kzfuzz::check(s.size() + 2 <= before || s.empty(), "a string longer than the bytes left");
                break;
            }
            case 7: {
                const std::size_t record = 1 + op / 9 % 16;
                const uint32_t count = in.readCount(record);
                kzfuzz::check(uint64_t(count) * record <= in.remaining(),
                              "a count the bytes left cannot hold");
                for (uint32_t n = 0; n < count && !in.isBad(); ++n)
                    for (std::size_t b = 0; b < record; ++b) in.readUbyte();
                break;
            }
            default: {
                const std::size_t record = 1 + op / 9 % 16;
                const int64_t claimed = static_cast<int32_t>(in.readUint());
                const uint32_t count = in.checkCount(claimed, record);
                kzfuzz::check(uint64_t(count) * record <= in.remaining(),
                              "a checked count the bytes left cannot hold");
                break;
            }
        }
        kzfuzz::check(in.remaining() <= before, "a read gave bytes back");
        if (wasBad) kzfuzz::check(in.isBad(), "a bad reader became good again");
        wasBad = in.isBad();
    }
    if (in.isBad())
        kzfuzz::check(packet.isBad() && !packet.badReason().empty(), "a failed read left the packet good");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kzfuzz::Input input(data, size);
    const auto script = input.bytes(input.byte() % 32);
    const uint8_t cut = input.byte();
    const auto stream = input.rest();

    // At once, reading each packet where it lies.
    std::vector<Decoded> whole;
    korin::FrameReader once(64 * 1024);
    once.decode(stream.data(), stream.size(), [&](korin::Packet& p) {
        const auto f = p.fields();
        whole.push_back({p.getType(), std::vector<uint8_t>(f.begin(), f.end())});
        // A copy owns its fields and encodes back to the frame it came from.
        korin::Packet copy(p);
        const std::vector<uint8_t> frame = copy.encode();
        kzfuzz::check(frame.size() == f.size() + 6, "a frame of another length");
        kzfuzz::check(std::equal(f.begin(), f.end(), frame.begin() + 6), "a frame with other fields");
        if (!script.empty()) readWithScript(p, script);
    });

    // In pieces, the packets taken one by one from the buffer.
    std::vector<Decoded> pieces;
    korin::FrameReader split(64 * 1024);
    std::size_t pos = 0, step = 0;
    while (pos < stream.size()) {
        const std::size_t n = std::min<std::size_t>(stream.size() - pos, 1 + (cut + step++ * 7) % 23);
        if (step % 2) {
            split.decode(stream.data() + pos, n, [&](korin::Packet& p) {
                const auto f = p.fields();
                pieces.push_back({p.getType(), std::vector<uint8_t>(f.begin(), f.end())});
            });
        } else {
            split.feed(stream.data() + pos, n);
            while (auto p = split.take()) {
                const auto f = p->fields();
                pieces.push_back({p->getType(), std::vector<uint8_t>(f.begin(), f.end())});
            }
        }
        pos += n;
    }
    while (auto p = split.take()) {
        const auto f = p->fields();
        pieces.push_back({p->getType(), std::vector<uint8_t>(f.begin(), f.end())});
    }
    kzfuzz::check(once.isBroken() == split.isBroken(), "cutting the stream changed whether it broke");
    kzfuzz::check(whole == pieces, "cutting the stream changed its packets");
    return 0;
}
