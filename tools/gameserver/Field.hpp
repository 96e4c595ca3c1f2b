#pragma once
// One typed packet field as a test script writes or expects it. Packets carry no field tags, so
// a script names each field's kind; `any` expects a field of that kind with whatever value.
#include <cstdint>
#include <string>

#include "platform/native/PacketReader.hpp"

namespace tools {

struct Field {
    enum class Kind { Uint, Int, Ushort, Short, Ubyte, Byte, String };

    Kind kind = Kind::Uint;
    int64_t number = 0;
    std::string text;
    bool anyValue = false;

    static Field u32(uint32_t v) { return {Kind::Uint, v, {}, false}; }
    static Field i32(int32_t v) { return {Kind::Int, v, {}, false}; }
    static Field u16(uint16_t v) { return {Kind::Ushort, v, {}, false}; }
    static Field i16(int16_t v) { return {Kind::Short, v, {}, false}; }
    static Field u8(uint8_t v) { return {Kind::Ubyte, v, {}, false}; }
    static Field i8(int8_t v) { return {Kind::Byte, v, {}, false}; }
    static Field str(std::string v) { return {Kind::String, 0, std::move(v), false}; }
    static Field any(Kind k) { return {k, 0, {}, true}; }

    // Appends the field to the packet.
    void writeTo(korin::Packet& packet) const;
    // Reads the next field of this kind from the packet: "" when it is there and matches, else
    // what was wrong ("uint 7 expected, got 8", "string expected, packet ended").
    std::string check(korin::PacketReader& in) const;
    // "uint 7", "string \"abc\"", "any byte".
    std::string describe() const;
};

}  // namespace tools
