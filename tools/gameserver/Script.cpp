/*
 * Builds a script by appending one step per call and returning the script for chaining; the
 * field-list send first writes its fields, in order, into a packet.
 */
#include "tools/gameserver/Script.hpp"

namespace tools {

Script& Script::expect(uint16_t type, std::vector<Field> fields) {
    steps_.push_back(Step{Step::Kind::Expect, type, std::move(fields), {}});
    return *this;
}

Script& Script::send(uint16_t type, const std::vector<Field>& fields) {
    korin::Packet packet(type);
    for (const auto& f : fields) f.writeTo(packet);
    return send(std::move(packet));
}

Script& Script::send(korin::Packet packet) {
    // Read before the packet is moved into the step.
    const uint16_t type = packet.getType();
    steps_.push_back(Step{Step::Kind::Send, type, {}, std::move(packet)});
    return *this;
}

Script& Script::drop() {
    steps_.push_back(Step{Step::Kind::Drop, 0, {}, {}});
    return *this;
}

}  // namespace tools
