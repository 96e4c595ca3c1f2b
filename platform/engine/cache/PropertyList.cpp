#include "platform/engine/cache/PropertyList.hpp"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::plist {

const Value* Value::find(std::string_view key) const {
    auto it = std::lower_bound(dict.begin(), dict.end(), key,
                               [](const auto& entry, std::string_view k) { return entry.first < k; });
    return it == dict.end() || it->first != key ? nullptr : &it->second;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A number's text without the white space around it, checked and read as parseNumber reads it.
std::optional<double> numberIn(std::string_view raw) {
    size_t b = 0, e = raw.size();
    while (b < e && isSpace(raw[b])) ++b;
    while (e > b && isSpace(raw[e - 1])) --e;
    if (b == e) return std::nullopt;
    const std::string_view t = raw.substr(b, e - b);
    // Whole numbers of up to 15 digits, as sheets write their geometry, are exact in a double.
    if (const bool minus = t[0] == '-'; t.size() - minus >= 1 && t.size() - minus <= 15) {
        double whole = 0;
        size_t i = minus;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) whole = whole * 10 + (t[i] - '0');
        if (i == t.size()) return minus ? -whole : whole;
    }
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
    size_t i = 0;
    while (i < s.size() && !isSpace(s[i])) ++i;
    if (i == s.size()) return s;
    room.clear();
    for (char c : s)
        if (!isSpace(c)) room += c;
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

// XML name characters; every byte from 0x80 up counts as a letter (UTF-8 names).
bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Appends the code point as UTF-8 (four bytes from U+10000 up, as the XML reader always wrote it).
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The reference at `p` (which points at '&'): its text appended and the position after it, or
// nullptr for a reference that is none (the '&' then stands as written).
const char* appendReference(const char* p, const char* end, std::string& out) {
    const std::string_view rest(p + 1, size_t(end - p - 1));
    for (const auto& [name, c] : {std::pair<std::string_view, char>{"amp;", '&'},
                                  {"lt;", '<'},
                                  {"gt;", '>'},
                                  {"quot;", '"'},
                                  {"apos;", '\''}}) {
        if (rest.substr(0, name.size()) == name) {
            out += c;
            return p + 1 + name.size();
        }
    }
    if (rest.empty() || rest[0] != '#') return nullptr;
    const bool hex = rest.size() > 1 && rest[1] == 'x';
    size_t i = hex ? 2 : 1;
    uint32_t code = 0;
    const size_t first = i;
    for (; i < rest.size() && rest[i] != ';'; ++i) {
        const char c = rest[i];
        if (c >= '0' && c <= '9') {
            code = code * (hex ? 16 : 10) + uint32_t(c - '0');
        } else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f') {
            code = code * 16 + uint32_t((c | ' ') - 'a' + 10);
        } else {
            return nullptr;
        }
    }
    if (i == first || i == rest.size()) return nullptr;
    appendUtf8(out, code);
    return p + 1 + i + 1;
}

// The text of character data as a reader of the document sees it: line ends as "\n", and in
// text outside CDATA sections the references replaced. A character reference to U+0000 ends it.
void readText(const char* b, const char* e, bool cdata, std::string& out) {
    out.clear();
    const char* p = b;
    while (p < e) {
        const char* special = p;
        while (special < e && *special != '\r' && (cdata || *special != '&')) ++special;
        out.append(p, size_t(special - p));
        if (special == e) break;
        if (*special == '\r') {
            out += '\n';
            p = special + 1;
            if (p < e && *p == '\n') ++p;
            continue;
        }
        const char* after = appendReference(special, e, out);
        if (after) {
            p = after;
        } else {
            out += '&';
            p = special + 1;
        }
    }
    if (const size_t nul = out.find('\0'); nul != std::string::npos) out.resize(nul);
}

// One pass over the document: checks that it is well-formed XML (elements and attributes,
// comments, processing instructions, a document type, character data, CDATA sections and
// references; bytes after a NUL byte are not read) and builds the value of its <plist> element
// (the first at the top level) on the way. The first fault of the property list itself is kept
// while the rest of the document is still checked: malformed XML anywhere is the error reported.
class DocumentReader {
public:
    explicit DocumentReader(const std::string& text) : begin_(text.data()), end_(text.data() + text.size()) {
        if (const void* nul = std::memchr(begin_, 0, text.size())) end_ = static_cast<const char*>(nul);
        p_ = begin_;
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a byte-order mark
    }

    std::optional<Value> read(std::string* error) {
        while (p_ < end_) {
            // Most character data between two tags is short or nothing: a plain scan.
            const char* lt = p_;
            while (lt < end_ && *lt != '<') ++lt;
            if (!open_.empty()) text(p_, lt);
            if (lt == end_) break;
            p_ = lt + 1;
            if (!markup()) return failed(error);
        }
        if (!open_.empty()) {
            malformed("start-end tags mismatch");
            return failed(error);
        }
        if (!anyElement_) {
            malformed("no document element found");
            return failed(error);
        }
        if (!plistFound_) return failed(error, "not a property list (no <plist> element)");
        if (!valueFound_) return failed(error, "empty property list");
        if (!fault_.empty()) return failed(error, fault_);
        return std::move(value_);
    }

private:
    // What an open element's content is read for.
    enum class Role {
        Ignored,  // nothing: checked for well-formedness only
        Plist,    // the document's property list: its first element is the value
        Dict,
        Array,
        Text,  // <string>, <integer>, <real>: the first piece of character data
        Key,   // a dictionary's <key>: the same, for the dictionary
    };
    struct Open {
        std::string_view name;
        Role role = Role::Ignored;
        Value* value = nullptr;  // Dict, Array, Text
        int depth = 0;           // Dict, Array: the nesting of the value
        bool haveText = false;   // Text, Key
        bool haveKey = false;    // Dict: a key waits for its value
        std::string key;         // Dict
        size_t firstEntry = 0;   // Dict: where its entries begin in entries_
    };

    std::optional<Value> failed(std::string* error) {
        return failed(error, "malformed XML: " + malformed_ + " at offset " + std::to_string(offset_));
    }
    std::optional<Value> failed(std::string* error, const std::string& text) {
        if (error) *error = text;
        return std::nullopt;
    }
    bool malformed(const char* what) {
        malformed_ = what;
        offset_ = size_t(p_ - begin_);
        return false;
    }
    void fault(std::string text) {
        if (fault_.empty()) fault_ = std::move(text);
    }

    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    std::string_view name() {
        const char* b = p_;
        while (p_ < end_ && isNameChar(*p_)) ++p_;
        return {b, size_t(p_ - b)};
    }
    // Moves past the next `what`; false when there is none.
    bool skipPast(std::string_view what) {
        const std::string_view rest(p_, size_t(end_ - p_));
        const size_t at = rest.find(what);
        if (at == std::string_view::npos) return false;
        p_ += at + what.size();
        return true;
    }
    // Tag names are short: compared in line.
    static bool same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    bool startsWith(std::string_view what) const {
        return size_t(end_ - p_) >= what.size() && std::string_view(p_, what.size()) == what;
    }

    // After '<'.
    bool markup() {
        if (p_ == end_) return malformed("unrecognized tag");
        if (isNameStart(*p_)) return startTag();
        if (*p_ == '/') return endTag();
        if (*p_ == '?') {
            ++p_;
            if (p_ == end_ || !isNameStart(*p_) || !skipPast("?>"))
                return malformed("error parsing document declaration/processing instruction");
            return true;
        }
        if (*p_ == '!') return exclamation();
        return malformed("unrecognized tag");
    }

    bool startTag() {
        const std::string_view tag = name();
        for (;;) {
            const bool spaced = p_ < end_ && isSpace(*p_);
            skipSpace();
            if (p_ == end_) return malformed("error parsing start element tag");
            if (spaced && isNameStart(*p_)) {
                name();
                skipSpace();
                if (p_ == end_ || *p_ != '=') return malformed("error parsing attribute");
                ++p_;
                skipSpace();
                if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return malformed("error parsing attribute");
                const char quote = *p_++;
                const void* close = std::memchr(p_, quote, size_t(end_ - p_));
                if (!close) return malformed("error parsing attribute");
                p_ = static_cast<const char*>(close) + 1;
                if (p_ < end_ && isNameStart(*p_)) return malformed("error parsing attribute");
                continue;
            }
            if (*p_ == '/') {
                ++p_;
                if (p_ == end_ || *p_ != '>') return malformed("error parsing start element tag");
                ++p_;
                startElement(tag);
                endElement();
                return true;
            }
            if (*p_ == '>') {
                ++p_;
                startElement(tag);
                return true;
            }
            return malformed("error parsing start element tag");
        }
    }

    bool endTag() {
        ++p_;
        if (open_.empty() || !same(name(), open_.back().name)) return malformed("start-end tags mismatch");
        skipSpace();
        if (p_ == end_ || *p_ != '>') return malformed("error parsing end element tag");
        ++p_;
        endElement();
        return true;
    }

    // After "<!": a comment, a CDATA section or the document type.
    bool exclamation() {
        ++p_;
        if (startsWith("--")) {
            p_ += 2;
            return skipPast("-->") || malformed("error parsing comment");
        }
        if (startsWith("[")) {
            if (!startsWith("[CDATA[")) return malformed("error parsing CDATA section");
            p_ += 7;
            const char* b = p_;
            if (!skipPast("]]>")) return malformed("error parsing CDATA section");
            if (!open_.empty()) characterData(b, p_ - 3, true);
            return true;
        }
        if (startsWith("DOCTYPE")) {
            if (!open_.empty()) return malformed("error parsing document type declaration");
            return documentType() || malformed("error parsing document type declaration");
        }
        return malformed("unrecognized tag");
    }

    // After "<!": up to the '>' that closes the declaration, past quoted texts, comments,
    // processing instructions, nested declarations and conditional sections.
    bool documentType() {
        int depth = 0;
        while (p_ < end_) {
            if (startsWith("<![")) {
                p_ += 3;
                int sections = 0;
                for (;;) {
                    if (p_ >= end_) return false;
                    if (startsWith("<![")) {
                        p_ += 3;
                        ++sections;
                    } else if (startsWith("]]>")) {
                        p_ += 3;
                        if (sections-- == 0) break;
                    } else {
                        ++p_;
                    }
                }
            } else if (startsWith("<!") && !startsWith("<!-")) {
                p_ += 2;
                ++depth;
            } else if (*p_ == '"' || *p_ == '\'') {
                const char quote = *p_++;
                const void* close = std::memchr(p_, quote, size_t(end_ - p_));
                if (!close) return false;
                p_ = static_cast<const char*>(close) + 1;
            } else if (startsWith("<?")) {
                p_ += 2;
                if (!skipPast("?>")) return false;
            } else if (startsWith("<!--")) {
                p_ += 4;
                if (!skipPast("-->")) return false;
            } else if (*p_ == '<') {
                return false;
            } else if (*p_ == '>') {
                ++p_;
                if (depth-- == 0) return true;
            } else {
                ++p_;
            }
        }
        return false;
    }

    // Character data between two tags; white space alone is no text.
    void text(const char* b, const char* e) {
        const char* p = b;
        while (p < e && isSpace(*p)) ++p;
        if (p < e) characterData(b, e, false);
    }

    void characterData(const char* b, const char* e, bool cdata) {
        Open& open = open_.back();
        if ((open.role != Role::Text && open.role != Role::Key) || open.haveText) return;
        open.haveText = true;
        readText(b, e, cdata, open.role == Role::Text ? open.value->text : open_[open_.size() - 2].key);
    }

    void startElement(std::string_view tag) {
        anyElement_ = true;
        Open& open = open_.emplace_back();
        open.name = tag;
        if (!fault_.empty()) {
            // the value is refused already: the rest is only checked
        } else if (open_.size() == 1) {
            if (!plistFound_ && same(tag, "plist")) {
                plistFound_ = true;
                open.role = Role::Plist;
            }
        } else {
            Open& parent = open_[open_.size() - 2];
            if (parent.role == Role::Plist && !valueFound_) {
                valueFound_ = true;
                beginValue(open, value_, 0);
            } else if (parent.role == Role::Dict) {
                if (same(tag, "key")) {
                    if (parent.haveKey) {
                        fault("key \"" + parent.key + "\" without a value");
                    } else {
                        parent.haveKey = true;
                        parent.key.clear();
                        open.role = Role::Key;
                    }
                } else if (!parent.haveKey) {
                    fault("dictionary value without a key");
                } else {
                    parent.haveKey = false;
                    auto& entry = entries_.emplace_back();
                    entry.first = std::move(parent.key);
                    beginValue(open, entry.second, parent.depth + 1);
                }
            } else if (parent.role == Role::Array) {
                beginValue(open, parent.value->array.emplace_back(), parent.depth + 1);
            }
        }
    }

    void beginValue(Open& open, Value& value, int depth) {
        if (depth > 32) return fault("property list nested too deeply");
        const std::string_view tag = open.name;
        open.value = &value;
        open.depth = depth;
        if (same(tag, "string")) {
            value.kind = Value::Kind::String;
            open.role = Role::Text;
        } else if (same(tag, "integer") || same(tag, "real")) {
            value.kind = tag.size() == 7 ? Value::Kind::Integer : Value::Kind::Real;
            open.role = Role::Text;
        } else if (same(tag, "true") || same(tag, "false")) {
            value.kind = Value::Kind::Bool;
            value.flag = tag.size() == 4;
        } else if (same(tag, "dict")) {
            value.kind = Value::Kind::Dict;
            open.role = Role::Dict;
            open.firstEntry = entries_.size();
        } else if (same(tag, "array")) {
            value.kind = Value::Kind::Array;
            open.role = Role::Array;
        } else {
            fault("unknown property-list element <" + std::string(tag) + ">");
        }
    }

    void endElement() {
        const Open& open = open_.back();
        if (!fault_.empty()) {
        } else if (open.role == Role::Text && open.value->kind != Value::Kind::String) {
            if (auto n = parseNumber(open.value->text))
                open.value->number = *n;
            else
                fault("bad number \"" + open.value->text + "\"");
        } else if (open.role == Role::Dict) {
            if (open.haveKey) fault("key \"" + open.key + "\" without a value");
            fileEntries(open);
        }
        open_.pop_back();
    }

    // A closed dictionary's entries, sorted by key; of a key given more than once the last value.
    void fileEntries(const Open& open) {
        const size_t first = open.firstEntry, count = entries_.size() - first;
        auto& dict = open.value->dict;
        dict.reserve(count);
        bool sorted = true;
        for (size_t i = first + 1; i < entries_.size() && sorted; ++i)
            sorted = entries_[i - 1].first < entries_[i].first;
        if (sorted) {
            for (size_t i = first; i < entries_.size(); ++i) dict.push_back(std::move(entries_[i]));
        } else {
            std::vector<size_t> order(count);
            for (size_t i = 0; i < count; ++i) order[i] = first + i;
            std::stable_sort(order.begin(), order.end(),
                             [this](size_t a, size_t b) { return entries_[a].first < entries_[b].first; });
            for (size_t i = 0; i < count; ++i) {
                if (i + 1 < count && entries_[order[i + 1]].first == entries_[order[i]].first) continue;
                dict.push_back(std::move(entries_[order[i]]));
            }
        }
        entries_.erase(entries_.begin() + std::ptrdiff_t(first), entries_.end());
    }

    const char* begin_;
    const char* end_;
    const char* p_;
    std::vector<Open> open_;
    // The entries of the open dictionaries, innermost last; their places stay put while more
    // are added (the values being read are filled where they lie).
    std::deque<Value::Entry> entries_;
    Value value_;
    bool anyElement_ = false;
    bool plistFound_ = false;
    bool valueFound_ = false;
    std::string fault_;
    std::string malformed_;
    size_t offset_ = 0;
};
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
    return DocumentReader(xml).read(error);
}

}  // namespace engine::plist
