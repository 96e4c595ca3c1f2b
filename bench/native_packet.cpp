// Encoding (each frame written straight into the stream, and each packet built on its own
// first) and decoding 100,000 packets of ten mixed fields through the wire codec, beside a
// plain big-endian writer with one room check per packet into a buffer that keeps its capacity
// and a plain bounds-checked reader over the bytes where they lie. The loops on both sides are
// ordinary out-of-line functions, as a sender's are, so the figures do not hang on what the
// compiler inlines into the bench. The fields are written in the loop, as a sender writes a
// packet in the function that sends it (forced inline, so no inlining choice moves the figure);
// the "handed" runs write them in an out-of-line function that is handed the writer by
// reference, as a helper that fills in part of a packet does. The name is 21 bytes, past any
// short-string buffer. Both sides must produce the same bytes and read the same values before
// the timing; the allocation counter counts the project's heap allocations per packet once
// its buffers are warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "bench/SideBySide.hpp"
#include "platform/native/ByteStream.hpp"
#include "platform/native/FrameReader.hpp"
#include "platform/native/FrameWriter.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"

namespace {

constexpr int kPackets = 100000;
constexpr std::string_view kName = "齐天大圣孙悟空", kPlace = "花果山";

template <class Writer>
[[gnu::always_inline]] inline void writeFields(Writer& p, uint32_t i) {
    p.writeUint(i);
    p.writeInt(-static_cast<int32_t>(i));
    p.writeUshort(static_cast<uint16_t>(i));
    p.writeUbyte(static_cast<uint8_t>(i));
    p.writeByte(-1);
    p.writeString(kName);
    p.writeUint(i * 3);
    p.writeString(kPlace);
    p.writeInt(42);
    p.writeUbyte(1);
}

template <class Writer>
[[gnu::noinline]] void writeFieldsHanded(Writer& p, uint32_t i) {
    writeFields(p, i);
}

// The fields written in the sender's own function, or handed to writeFieldsHanded.
enum class Fields { InTheLoop, Handed };

template <Fields fields, class Writer>
[[gnu::always_inline]] inline void write(Writer& p, uint32_t i) {
    if constexpr (fields == Fields::Handed) {
        writeFieldsHanded(p, i);
    } else {
        writeFields(p, i);
    }
}

// Each frame written straight into the stream.
template <Fields fields>
[[gnu::noinline]] void encodeProject(korin::ByteStream& stream) {
    stream.clear();
    for (uint32_t i = 0; i < kPackets; ++i) {
        korin::FrameWriter w(stream, static_cast<uint16_t>(i & 0xFFFF));
        write<fields>(w, i);
        w.finish();
    }
}

// Each packet built on its own, then appended (what a sender that holds a packet does).
template <Fields fields>
[[gnu::noinline]] void encodePackets(korin::ByteStream& stream) {
    stream.clear();
    for (uint32_t i = 0; i < kPackets; ++i) {
        korin::Packet p(static_cast<uint16_t>(i & 0xFFFF));
        write<fields>(p, i);
        p.encodeTo(stream);
    }
}

// Big-endian fields straight into a byte buffer: one room check for the whole packet, each
// field one byte-swapped store, the frame length written last.
class PlainWriter {
public:
    void clear() { size_ = 0; }
    std::vector<uint8_t> bytes() const { return {buf_.begin(), buf_.begin() + std::ptrdiff_t(size_)}; }

    [[gnu::noinline]] void packet(uint32_t i) {
        constexpr size_t most = 6 + 4 + 4 + 2 + 1 + 1 + 2 + kName.size() + 4 + 2 + kPlace.size() + 4 + 1;
        if (buf_.size() < size_ + most) buf_.resize(std::max(buf_.size() * 2, size_ + most));
        uint8_t* const start = buf_.data() + size_;
        uint8_t* p = start + 4;  // the length, written last
        p = be16(p, uint16_t(i));
        p = be32(p, i);
        p = be32(p, uint32_t(-int32_t(i)));
        p = be16(p, uint16_t(i));
        *p++ = uint8_t(i);
        *p++ = 0xFF;
        p = string(p, kName);
        p = be32(p, i * 3);
        p = string(p, kPlace);
        p = be32(p, 42);
        *p++ = 1;
        be32(start, uint32_t(p - start - 4));
        size_ += size_t(p - start);
    }

private:
    static uint8_t* be32(uint8_t* p, uint32_t v) {
        v = __builtin_bswap32(v);
        std::memcpy(p, &v, 4);
        return p + 4;
    }
    static uint8_t* be16(uint8_t* p, uint16_t v) {
        v = __builtin_bswap16(v);
        std::memcpy(p, &v, 2);
        return p + 2;
    }
    static uint8_t* string(uint8_t* p, std::string_view s) {
        p = be16(p, uint16_t(s.size()));
        std::memcpy(p, s.data(), s.size());
        return p + s.size();
    }

    std::vector<uint8_t> buf_;
    size_t size_ = 0;
};

[[gnu::noinline]] void encodePlain(PlainWriter& plain) {
    plain.clear();
    for (uint32_t i = 0; i < kPackets; ++i) plain.packet(i);
}

template <void (*Encode)(korin::ByteStream&)>
void BM_Encode(benchmark::State& state) {
    korin::ByteStream stream;
    PlainWriter plain;
    Encode(stream);
    encodePlain(plain);
    const std::vector<uint8_t> reference = plain.bytes();
    if (!std::ranges::equal(stream.bytes(), reference)) {
        state.SkipWithError("the codec's bytes differ from the plain writer's");
        return;
    }
    const size_t before = bench_alloc::allocations();
    Encode(stream);
    state.counters["allocs_per_packet"] = double(bench_alloc::allocations() - before) / kPackets;

    SideBySide timing(state);
    for (auto _ : state) {
        timing.round([&] { Encode(stream); },
                     [&] { encodePlain(plain); });
        benchmark::DoNotOptimize(stream.data());
    }
    timing.report();
    state.SetItemsProcessed(state.iterations() * kPackets);
}

std::vector<uint8_t> encodeAll() {
    korin::ByteStream stream;
    encodeProject<Fields::InTheLoop>(stream);
    return {stream.data(), stream.data() + stream.size()};
}

// Every field of every packet folded into one sum.
[[gnu::noinline]] uint64_t decodeProject(korin::FrameReader& reader, const std::vector<uint8_t>& stream) {
    uint64_t sum = 0;
    reader.decode(stream.data(), stream.size(), [&sum](korin::Packet& p) {
        korin::PacketReader in(p);
        uint64_t s = p.getType();
        s += in.readUint();
        s += static_cast<uint32_t>(in.readInt());
        s += in.readUshort();
        s += in.readUbyte();
        s += static_cast<uint8_t>(in.readByte());
        s += in.readStringView().size();
        s += in.readUint();
        s += in.readStringView().size();
        s += static_cast<uint32_t>(in.readInt());
        s += in.readUbyte();
        s += in.isBad();
        sum += s;
    });
    return sum;
}

// Bounds-checked big-endian reads over bytes in place, each one byte-swapped load; strings as
// views.
class PlainReader {
public:
    PlainReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}
    bool bad() const { return bad_; }
    uint32_t be(size_t bytes) {
        if (size_t(end_ - p_) < bytes) {
            bad_ = true;
            return 0;
        }
        uint32_t v;
        if (bytes == 4) {
            std::memcpy(&v, p_, 4);
            v = __builtin_bswap32(v);
        } else if (bytes == 2) {
            uint16_t h;
            std::memcpy(&h, p_, 2);
            v = __builtin_bswap16(h);
        } else {
            v = *p_;
        }
        p_ += bytes;
        return v;
    }
    std::string_view string() {
        const size_t n = be(2);
        if (size_t(end_ - p_) < n) {
            bad_ = true;
            return {};
        }
        std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool bad_ = false;
};

[[gnu::noinline]] uint64_t decodePlain(const std::vector<uint8_t>& stream) {
    uint64_t sum = 0;
    const uint8_t* p = stream.data();
    const uint8_t* end = p + stream.size();
    while (end - p >= 4) {
        const size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | p[3];
        if (length < 2 || length > korin::kMaxFrameBytes || size_t(end - p) - 4 < length) break;
        PlainReader in(p + 4, p + 4 + length);
        sum += in.be(2);
        sum += in.be(4);
        sum += in.be(4);
        sum += in.be(2);
        sum += in.be(1);
        sum += in.be(1);
        sum += in.string().size();
        sum += in.be(4);
        sum += in.string().size();
        sum += in.be(4);
        sum += in.be(1);
        sum += in.bad();
        p += 4 + length;
    }
    return sum;
}

void BM_Decode(benchmark::State& state) {
    const std::vector<uint8_t> stream = encodeAll();
    korin::FrameReader reader;
    if (decodeProject(reader, stream) != decodePlain(stream)) {
        state.SkipWithError("the codec reads other values than the plain reader");
        return;
    }
    const size_t before = bench_alloc::allocations();
    benchmark::DoNotOptimize(decodeProject(reader, stream));
    state.counters["allocs_per_packet"] = double(bench_alloc::allocations() - before) / kPackets;

    SideBySide timing(state);
    for (auto _ : state) {
        timing.round([&] { benchmark::DoNotOptimize(decodeProject(reader, stream)); },
                     [&] { benchmark::DoNotOptimize(decodePlain(stream)); });
    }
    timing.report();
    state.SetItemsProcessed(state.iterations() * kPackets);
}

// Received packets kept beyond their read (what the socket hands its handlers): each owns its
// fields.
void BM_TakeOwnedPackets(benchmark::State& state) {
    const std::vector<uint8_t> stream = encodeAll();
    for (auto _ : state) {
        korin::FrameReader reader;
        reader.feed(stream);
        uint64_t sum = 0;
        while (auto p = reader.take()) sum += korin::PacketReader(*p).readUint();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

}  // namespace

BENCHMARK(BM_Encode<encodeProject<Fields::InTheLoop>>)->Name("BM_Encode")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode<encodePackets<Fields::InTheLoop>>)
    ->Name("BM_EncodePackets")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode<encodeProject<Fields::Handed>>)->Name("BM_EncodeHanded")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode<encodePackets<Fields::Handed>>)
    ->Name("BM_EncodePacketsHanded")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeOwnedPackets)->Unit(benchmark::kMillisecond);
