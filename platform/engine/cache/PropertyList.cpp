#include "platform/engine/cache/PropertyList.hpp"

#include <pugixml.hpp>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine::plist {

const Value* Value::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

namespace {

// A number's text without the white space around it, checked and read as parseNumber reads it.
std::optional<double> numberIn(std::string_view raw) {
    const size_t b = raw.find_first_not_of(" \t\r\n");
    const size_t e = raw.find_last_not_of(" \t\r\n");
    if (b == std::string_view::npos) return std::nullopt;
    const std::string_view t = raw.substr(b, e - b + 1);
    // Only plain decimal forms: no hex, inf or nan spellings that strtod would accept.
    bool nonZeroDigit = false, exponent = false;
    for (char c : t) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
        exponent = exponent || c == 'e' || c == 'E';
        nonZeroDigit = nonZeroDigit || (!exponent && c >= '1' && c <= '9');
    }
    // Most numbers read without a copy or the locale: from_chars rounds as strtod does. A sign,
    // a value near the ends of the range (where strtod reports a range error) or a zero from
    // non-zero digits (an underflow) is left to strtod, whose answer stands.
    if (t.front() != '+') {
        double v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        const double size = std::fabs(v);
        if (ec == std::errc() && end == t.data() + t.size() &&
            ((v == 0 && !nonZeroDigit) || (size >= 2 * DBL_MIN && size <= DBL_MAX / 2)))
            return v;
    }
    const std::string text(t);
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The text without white space; a text that has none is answered as it stands.
std::string_view stripped(const std::string& s, std::string& room) {
    if (s.find_first_of(" \t\r\n") == std::string::npos) return s;
    room.clear();
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') room += c;
    return room;
}

std::optional<std::pair<double, double>> parsePair(std::string_view t) {
    if (t.size() < 5 || t.front() != '{' || t.back() != '}') return std::nullopt;
    const std::string_view inner = t.substr(1, t.size() - 2);
    size_t comma = inner.find(',');
    if (comma == std::string_view::npos || inner.find(',', comma + 1) != std::string_view::npos)
        return std::nullopt;
    auto a = numberIn(inner.substr(0, comma));
    auto b = numberIn(inner.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

bool parseNode(const pugi::xml_node& node, Value& out, int depth, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (depth > 32) return fail("property list nested too deeply");
    std::string name = node.name();
    if (name == "string") {
        out.kind = Value::Kind::String;
        out.text = node.child_value();
    } else if (name == "integer" || name == "real") {
        out.kind = name == "integer" ? Value::Kind::Integer : Value::Kind::Real;
        out.text = node.child_value();
        auto n = parseNumber(out.text);
        if (!n) return fail("bad number \"" + out.text + "\"");
        out.number = *n;
    } else if (name == "true" || name == "false") {
        out.kind = Value::Kind::Bool;
        out.flag = name == "true";
    } else if (name == "dict") {
        out.kind = Value::Kind::Dict;
        std::string key;
        bool haveKey = false;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) return fail("key \"" + key + "\" without a value");
                key = child.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail("dictionary value without a key");
            Value v;
            if (!parseNode(child, v, depth + 1, error)) return false;
            out.dict[key] = std::move(v);
            haveKey = false;
        }
        if (haveKey) return fail("key \"" + key + "\" without a value");
    } else if (name == "array") {
        out.kind = Value::Kind::Array;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            Value v;
            if (!parseNode(child, v, depth + 1, error)) return false;
            out.array.push_back(std::move(v));
        }
    } else {
        return fail("unknown property-list element <" + name + ">");
    }
    return true;
}

}  // namespace

std::optional<double> parseNumber(const std::string& raw) {
    return numberIn(raw);
}

std::optional<Vec2> parsePoint(const std::string& text) {
    std::string room;
    auto p = parsePair(stripped(text, room));
    if (!p) return std::nullopt;
    return Vec2(p->first, p->second);
}

std::optional<Size> parseSize(const std::string& text) {
    std::string room;
    auto p = parsePair(stripped(text, room));
    if (!p) return std::nullopt;
    return Size(p->first, p->second);
}

std::optional<Rect> parseRect(const std::string& text) {
    std::string room;
    const std::string_view t = stripped(text, room);
    if (t.size() < 2 || t.front() != '{' || t.back() != '}') return std::nullopt;
    const std::string_view inner = t.substr(1, t.size() - 2);
    size_t split = inner.find("},{");
    if (split == std::string_view::npos) return std::nullopt;
    auto o = parsePair(inner.substr(0, split + 1));
    auto s = parsePair(inner.substr(split + 2));
    if (!o || !s) return std::nullopt;
    return Rect(o->first, o->second, s->first, s->second);
}

std::optional<Value> parse(const std::string& xml, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        if (error) *error = std::string("malformed XML: ") + r.description() + " at offset " + std::to_string(r.offset);
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        if (error) *error = "not a property list (no <plist> element)";
        return std::nullopt;
    }
    pugi::xml_node first = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!first) {
        if (error) *error = "empty property list";
        return std::nullopt;
    }
    Value v;
    if (!parseNode(first, v, 0, error)) return std::nullopt;
    return v;
}

}  // namespace engine::plist
