// Encoding (each frame written straight into the stream, and each packet built on its own
// first) and decoding 100,000 packets of ten mixed fields through the wire codec, beside a
// plain big-endian writer into a buffer that keeps its capacity and a plain bounds-checked
// reader over the bytes where they lie. Both sides must produce the same bytes and read the
// same values before the timing; the allocation counter counts the project's heap
// allocations per packet once its buffers are warm.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "bench/SideBySide.hpp"
#include "platform/native/FrameReader.hpp"
#include "platform/native/FrameWriter.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"

namespace {

constexpr int kPackets = 100000;
constexpr std::string_view kName = "player", kPlace = "花果山";

template <class Writer>
void writeFields(Writer& p, uint32_t i) {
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

// Each frame written straight into the stream.
void encodeProject(std::vector<uint8_t>& stream) {
    stream.clear();
    for (uint32_t i = 0; i < kPackets; ++i) {
        korin::FrameWriter w(stream, static_cast<uint16_t>(i & 0xFFFF));
        writeFields(w, i);
        w.finish();
    }
}

// Each packet built on its own, then appended (what a sender that holds a packet does).
void encodePackets(std::vector<uint8_t>& stream) {
    stream.clear();
    for (uint32_t i = 0; i < kPackets; ++i) {
        korin::Packet p(static_cast<uint16_t>(i & 0xFFFF));
        writeFields(p, i);
        p.encodeTo(stream);
    }
}

// Big-endian fields straight into a byte buffer: one room check for the fixed fields, one per
// string, the frame length patched at the end.
class PlainWriter {
public:
    void clear() { size_ = 0; }
    std::vector<uint8_t> bytes() const { return {buf_.begin(), buf_.begin() + std::ptrdiff_t(size_)}; }

    void packet(uint32_t i) {
        const size_t start = size_;
        uint8_t* p = room(6 + 4 + 4 + 2 + 1 + 1);
        p += 4;  // the length, patched below
        p = be(p, i & 0xFFFF, 2);
        p = be(p, i, 4);
        p = be(p, uint32_t(-int32_t(i)), 4);
        p = be(p, i & 0xFFFF, 2);
        *p++ = uint8_t(i);
        *p++ = 0xFF;
        size_ = size_t(p - buf_.data());
        string(kName);
        p = room(4);
        size_ = size_t(be(p, i * 3, 4) - buf_.data());
        string(kPlace);
        p = room(4 + 1);
        p = be(p, 42, 4);
        *p++ = 1;
        size_ = size_t(p - buf_.data());
        be(buf_.data() + start, uint32_t(size_ - start - 4), 4);
    }

private:
    static uint8_t* be(uint8_t* p, uint32_t v, int bytes) {
        for (int k = bytes - 1; k >= 0; --k) *p++ = uint8_t(v >> (8 * k));
        return p;
    }
    uint8_t* room(size_t n) {
        if (buf_.size() < size_ + n) buf_.resize(std::max(buf_.size() * 2, size_ + n));
        return buf_.data() + size_;
    }
    void string(std::string_view s) {
        uint8_t* p = be(room(2 + s.size()), uint32_t(s.size()), 2);
        std::memcpy(p, s.data(), s.size());
        size_ = size_t(p + s.size() - buf_.data());
    }

    std::vector<uint8_t> buf_;
    size_t size_ = 0;
};

template <void (*Encode)(std::vector<uint8_t>&)>
void BM_Encode(benchmark::State& state) {
    std::vector<uint8_t> stream;
    PlainWriter plain;
    Encode(stream);
    for (uint32_t i = 0; i < kPackets; ++i) plain.packet(i);
    if (stream != plain.bytes()) {
        state.SkipWithError("the codec's bytes differ from the plain writer's");
        return;
    }
    const size_t before = bench_alloc::allocations();
    Encode(stream);
    state.counters["allocs_per_packet"] = double(bench_alloc::allocations() - before) / kPackets;

    SideBySide timing(state);
    for (auto _ : state) {
        timing.round([&] { Encode(stream); },
                     [&] {
                         plain.clear();
                         for (uint32_t i = 0; i < kPackets; ++i) plain.packet(i);
                     });
        benchmark::DoNotOptimize(stream.data());
    }
    timing.report();
    state.SetItemsProcessed(state.iterations() * kPackets);
}

std::vector<uint8_t> encodeAll() {
    std::vector<uint8_t> stream;
    encodeProject(stream);
    return stream;
}

// Every field of every packet folded into one sum.
uint64_t decodeProject(korin::FrameReader& reader, const std::vector<uint8_t>& stream) {
    uint64_t sum = 0;
    reader.decode(stream.data(), stream.size(), [&sum](korin::Packet& p) {
        korin::PacketReader in(p);
        uint64_t s = p.getType();
        s += in.readUint();
        s += static_cast<uint32_t>(in.readInt());
        s += in.readUshort();
        s += in.readUbyte();
        s += static_cast<uint8_t>(in.readByte());
        s += in.readString().size();
        s += in.readUint();
        s += in.readString().size();
        s += static_cast<uint32_t>(in.readInt());
        s += in.readUbyte();
        s += in.isBad();
        sum += s;
    });
    return sum;
}

// Bounds-checked big-endian reads over bytes in place; strings as views.
class PlainReader {
public:
    PlainReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}
    bool bad() const { return bad_; }
    uint32_t be(size_t bytes) {
        if (size_t(end_ - p_) < bytes) {
            bad_ = true;
            return 0;
        }
        uint32_t v = 0;
        for (size_t k = 0; k < bytes; ++k) v = (v << 8) | *p_++;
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

uint64_t decodePlain(const std::vector<uint8_t>& stream) {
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

BENCHMARK(BM_Encode<encodeProject>)->Name("BM_Encode")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode<encodePackets>)->Name("BM_EncodePackets")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeOwnedPackets)->Unit(benchmark::kMillisecond);
