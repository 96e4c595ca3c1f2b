#include "src/legacy/BattleField/KzStageResult.hpp"

#include <algorithm>
#include <cmath>

#include "platform/native/Packet.hpp"
#include "src/legacy/LegacyCompat.hpp"

namespace KzStageResult {

std::string digest(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& v : values) text += v;
    return strmd5(text + get_protocol_key());
}

uint32_t hp_rate(double hp, double max_hp) {
    // Hit points are whole numbers: integer arithmetic keeps 7 of 100 at exactly 7.
    const int64_t left = std::llround(hp), most = std::llround(max_hp);
    if (left <= 0 || most <= 0) return 0;
    return static_cast<uint32_t>(std::clamp<int64_t>((left * 100 + most - 1) / most, 0, 100));
}

uint32_t whole_seconds(double seconds) {
    if (!(seconds > 0)) return 0;
    // The clock counts whole milliseconds: a reading such as 95.000 must stay 95.
    return static_cast<uint32_t>(std::ceil(seconds - 1e-9));
}

void write_head(korin::Packet& packet, uint32_t scene_id) {
    packet.writeUint(scene_id);
    packet.writeString(digest_of(scene_id));
}

}  // namespace KzStageResult
