// Encoding and decoding 100,000 packets of ten mixed fields through the wire codec,
// beside a plain memcpy of the same bytes as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/native/FrameReader.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"

namespace {

constexpr int kPackets = 100000;

korin::Packet makePacket(uint32_t i) {
    korin::Packet p(static_cast<uint16_t>(i & 0xFFFF));
    p.writeUint(i);
    p.writeInt(-static_cast<int32_t>(i));
    p.writeUshort(static_cast<uint16_t>(i));
    p.writeUbyte(static_cast<uint8_t>(i));
    p.writeByte(-1);
    p.writeString("player");
    p.writeUint(i * 3);
    p.writeString("花果山");
    p.writeInt(42);
    p.writeUbyte(1);
    return p;
}

std::vector<uint8_t> encodeAll() {
    std::vector<uint8_t> stream;
    for (uint32_t i = 0; i < kPackets; ++i) makePacket(i).encodeTo(stream);
    return stream;
}

void BM_Encode(benchmark::State& state) {
    std::vector<uint8_t> stream;
    for (auto _ : state) {
        stream.clear();
        for (uint32_t i = 0; i < kPackets; ++i) makePacket(i).encodeTo(stream);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_Decode(benchmark::State& state) {
    const std::vector<uint8_t> stream = encodeAll();
    for (auto _ : state) {
        korin::FrameReader reader;
        reader.feed(stream);
        uint64_t sum = 0;
        while (auto p = reader.take()) {
            korin::PacketReader in(*p);
            sum += in.readUint();
            sum += static_cast<uint32_t>(in.readInt());
            sum += in.readUshort();
            sum += in.readUbyte();
            sum += static_cast<uint8_t>(in.readByte());
            sum += in.readString().size();
            sum += in.readUint();
            sum += in.readString().size();
            sum += static_cast<uint32_t>(in.readInt());
            sum += in.readUbyte();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_MemcpySameBytes(benchmark::State& state) {
    const std::vector<uint8_t> stream = encodeAll();
    std::vector<uint8_t> copy(stream.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

}  // namespace

BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
