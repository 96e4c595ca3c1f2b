#include "platform/native/JsonQuickReader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace korin {
namespace {

using json = nlohmann::json;

// The length of the well-formed UTF-8 sequence at p (2 to 4 bytes), 0 when the bytes are not
// one: overlong forms, surrogates and code points past U+10FFFF are refused, as the library's
// own reader refuses them.
std::size_t utf8Length(const char* p, const char* end) {
    const auto in = [&](std::size_t i, unsigned lo, unsigned hi) {
        if (p + i >= end) return false;
        const auto c = static_cast<unsigned char>(p[i]);
        return c >= lo && c <= hi;
    };
    const auto lead = static_cast<unsigned char>(p[0]);
    if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (lead == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (lead == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The reader recurses once per level; deeper texts go to the library's parse, which does not.
constexpr std::size_t kDeepestRead = 512;

class Reader {
public:
    Reader(std::string_view text, std::size_t maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(std::min(maxDepth, kDeepestRead)) {}

    bool document(json& out) {
        // A byte-order mark is rare enough to leave to the ordinary parse.
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        skipSpace();
        if (!value(out)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool value(json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return object(out);
            case '[':
                return array(out);
            case '"': {
                std::string text;
                if (!string(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                if (!literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!literal("null")) return false;
                out = nullptr;
                return true;
            default:
                return number(out);
        }
    }

    bool literal(std::string_view word) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    bool object(json& out) {
        if (++depth_ > maxDepth_) return false;
        ++p_;
        out = json(json::value_t::object);
        auto& members = out.get_ref<json::object_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            // Keys usually come in order, so the end is the usual place; a key written twice
            // keeps its place and takes the later value.
            auto member = members.try_emplace(members.end(), std::move(key));
            if (!value(member->second)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                skipSpace();
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            --depth_;
            return true;
        }
    }

    bool array(json& out) {
        if (++depth_ > maxDepth_) return false;
        ++p_;
        // Entries gather on a stack shared by every level, then move into a list of the
        // exact size.
        const std::size_t first = pending_.size();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            for (;;) {
                json entry;
                if (!value(entry)) return false;
                pending_.push_back(std::move(entry));
                skipSpace();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    skipSpace();
                    continue;
                }
                if (*p_ != ']') return false;
                ++p_;
                break;
            }
        }
        out = json(json::value_t::array);
        auto& entries = out.get_ref<json::array_t&>();
        entries.assign(std::make_move_iterator(pending_.begin() + std::ptrdiff_t(first)),
                       std::make_move_iterator(pending_.end()));
        pending_.resize(first);
        --depth_;
        return true;
    }

    // A string from its opening quote; runs of plain characters are copied at once.
    bool string(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c >= 0x80) {
                    const std::size_t n = utf8Length(p_, end_);
                    if (n == 0) return false;
                    p_ += n;
                } else if (c >= 0x20 && c != '"' && c != '\\') {
                    ++p_;
                } else {
                    break;
                }
            }
            out.append(run, std::size_t(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\' || !escape(out)) return false;  // a control character, or a bad escape
        }
    }

    bool escape(std::string& out) {
        ++p_;
        if (p_ == end_) return false;
        switch (*p_++) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        long cp = hex4();
        if (cp < 0) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            const long low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        appendUtf8(out, std::uint32_t(cp));
        return true;
    }

    // Four hex digits, -1 when they are not.
    long hex4() {
        if (end_ - p_ < 4) return -1;
        long v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return -1;
            v = v * 16 + d;
        }
        return v;
    }

    bool number(json& out) {
        const char* const start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (; p_ != end_ && isDigit(*p_); ++p_) {
                const unsigned d = unsigned(*p_ - '0');
                if (magnitude > (UINT64_MAX - d) / 10) overflow = true;
                magnitude = magnitude * 10 + d;
            }
        }
        bool real = false;
        if (p_ != end_ && *p_ == '.') {
            real = true;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        if (!real) {
            // Whole numbers past 64 bits become reals in the library: left to it.
            if (overflow) return false;
            if (!negative) {
                out = magnitude;
                return true;
            }
            constexpr std::uint64_t lowest = std::uint64_t(1) << 63;
            if (magnitude > lowest) return false;
            out = magnitude == lowest ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
            return true;
        }
        // Correctly rounded, as the C library's strtod the library calls; a real out of range
        // (the library refuses an overflow, keeps an underflow) is left to it.
        double d = 0;
        const auto [end, error] = std::from_chars(start, p_, d);
        if (error != std::errc() || end != p_ || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* const end_;
    const std::size_t maxDepth_;
    std::size_t depth_ = 0;
    std::vector<json> pending_;
};

}  // namespace

std::optional<nlohmann::json> JsonQuickReader::read(std::string_view text, std::size_t maxDepth) {
    Reader reader(text, maxDepth);
    std::optional<nlohmann::json> doc(std::in_place);
    if (!reader.document(*doc)) return std::nullopt;
    return doc;
}

}  // namespace korin
