#pragma once
// What every battle mode's result message shares: the signed head of PT_STAGE_PASS and the
// digest rule. A digest is the MD5 text of the named values written one after another with no
// separator (numbers as plain decimal integers), the protocol key appended last; the key is
// never shown or logged. The stage digest covers the scene id alone.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace korin {
class Packet;
}

namespace KzStageResult {

// The digest of the values in order, the protocol key last.
std::string digest(const std::vector<std::string>& values);

// One value of a digest: a number as its plain decimal text, a text unchanged.
template <class T>
std::string text(const T& value) {
    if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(value);
    else
        return std::string(value);
}
template <class... T>
std::string digest_of(const T&... values) {
    return digest({text(values)...});
}

// Hit points left in percent, rounded up to a whole number: 0 to 100 (0 without a maximum).
uint32_t hp_rate(double hp, double max_hp);

// A battle clock reading in whole seconds, rounded up.
uint32_t whole_seconds(double seconds);

// The head every form of PT_STAGE_PASS begins with: the scene id, then the stage digest.
void write_head(korin::Packet& packet, uint32_t scene_id);

}  // namespace KzStageResult
