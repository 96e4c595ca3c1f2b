/*
 * Turns a field's kind into the matching packet call, one switch for writing and one for reading.
 * The packet holds no kinds, so the two switches must pair the same kind with the same width: a
 * mismatch would shift every field read after it. Checking reports through text, and an empty
 * result means the field matched.
 */
#include "tools/gameserver/Field.hpp"

namespace tools {
namespace {

const char* kindName(Field::Kind kind) {
    switch (kind) {
        case Field::Kind::Uint:
            return "uint";
        case Field::Kind::Int:
            return "int";
        case Field::Kind::Ushort:
            return "ushort";
        case Field::Kind::Short:
            return "short";
        case Field::Kind::Ubyte:
            return "ubyte";
        case Field::Kind::Byte:
            return "byte";
        case Field::Kind::String:
            return "string";
    }
    return "?";
}

}  // namespace

// A field made with any() still writes something: its zero number or its empty text. The casts
// keep only the low bits, so a Ubyte whose number was set to 300 goes out as 44.
void Field::writeTo(korin::Packet& packet) const {
    switch (kind) {
        case Kind::Uint:
            packet.writeUint(static_cast<uint32_t>(number));
            break;
        case Kind::Int:
            packet.writeInt(static_cast<int32_t>(number));
            break;
        case Kind::Ushort:
            packet.writeUshort(static_cast<uint16_t>(number));
            break;
        case Kind::Short:
            packet.writeShort(static_cast<int16_t>(number));
            break;
        case Kind::Ubyte:
            packet.writeUbyte(static_cast<uint8_t>(number));
            break;
        case Kind::Byte:
            packet.writeByte(static_cast<int8_t>(number));
            break;
        case Kind::String:
            packet.writeString(text);
            break;
    }
}

std::string Field::check(korin::PacketReader& in) const {
    // Asked before reading, so the message separates a packet that was already bad from one that
    // ran out at this field.
    if (in.isBad()) return describe() + " expected, packet already unreadable";
    int64_t gotNumber = 0;
    std::string gotText;
    switch (kind) {
        case Kind::Uint:
            gotNumber = in.readUint();
            break;
        case Kind::Int:
            gotNumber = in.readInt();
            break;
        case Kind::Ushort:
            gotNumber = in.readUshort();
            break;
        case Kind::Short:
            gotNumber = in.readShort();
            break;
        case Kind::Ubyte:
            gotNumber = in.readUbyte();
            break;
        case Kind::Byte:
            gotNumber = in.readByte();
            break;
        case Kind::String:
            gotText = in.readString();
            break;
    }
    // Comes before the anyValue test, because even a field with any value has to be present in the
    // packet.
    if (in.isBad()) return describe() + " expected, packet ended";
    if (anyValue) return "";
    if (kind == Kind::String) {
        return gotText == text ? "" : describe() + " expected, got \"" + gotText + "\"";
    }
    // Compared as int64_t without narrowing: a Byte read as -1 never equals 255, and a number of
    // 300 never matches a Ubyte.
    return gotNumber == number ? "" : describe() + " expected, got " + std::to_string(gotNumber);
}

std::string Field::describe() const {
    if (anyValue) return std::string("any ") + kindName(kind);
    if (kind == Kind::String) return "string \"" + text + "\"";
    return std::string(kindName(kind)) + " " + std::to_string(number);
}

}  // namespace tools
