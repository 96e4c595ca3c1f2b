#pragma once
// The lexical half of the quick JSON readers (JsonQuickReader, JsonTree): white space,
// literals, strings and numbers of well-formed JSON, read exactly as the library reads them.
// Each read answers false for any text the library would refuse or read otherwise; the
// readers then leave the whole text to the library.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace korin::json_scan {

// The readers recurse once per level; deeper texts go to the library's parse, which does not.
constexpr std::size_t kDeepestRead = 512;

// The length of the well-formed UTF-8 sequence at p (2 to 4 bytes), 0 when the bytes are not
// one: overlong forms, surrogates and code points past U+10FFFF are refused, as the library's
// own reader refuses them.
inline std::size_t utf8Length(const char* p, const char* end) {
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

inline void appendUtf8(std::string& out, std::uint32_t cp) {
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

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number as the library types it: non-negative whole numbers unsigned, negative ones
// signed, any other a double.
struct Number {
    enum class Kind { whole_unsigned, whole_signed, real } kind = Kind::whole_unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double d = 0;
};

// What a string holds up to its closing quote.
enum class Plain { yes, escaped, bad };

class Scanner {
public:
    Scanner(const char* p, const char* end) : p_(p), end_(end) {}

    bool atEnd() const { return p_ == end_; }
    char peek() const { return *p_; }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(std::string_view word) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    // The items of an object or a list, from its opening bracket past its closing one,
    // `close`: item() reads one from its first character and answers false at a fault.
    template <class Item>
    bool items(char close, Item&& item) {
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            if (!item()) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                skipSpace();
                continue;
            }
            if (*p_ != close) return false;
            ++p_;
            return true;
        }
    }

    // A member's key and its colon: key() reads the key from its opening quote; the scanner
    // is left at the value.
    template <class Key>
    bool memberKey(Key&& key) {
        if (p_ == end_ || *p_ != '"') return false;
        if (!key()) return false;
        skipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        skipSpace();
        return true;
    }

    // Past the plain characters from here; stops at a quote, a backslash, a control
    // character or the end. False when a byte sequence is not UTF-8.
    bool plainRun() {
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
        return true;
    }

    // A string from its opening quote that holds no escape: its text is `view` and the
    // scanner is past its closing quote. At an escape the answer is `escaped` and the
    // scanner stays where it was; the caller decodes the string with string().
    Plain plainString(std::string_view& view) {
        const char* const open = p_;
        ++p_;
        const char* const first = p_;
        if (!plainRun() || p_ == end_) return Plain::bad;
        if (*p_ == '"') {
            view = std::string_view(first, std::size_t(p_ - first));
            ++p_;
            return Plain::yes;
        }
        if (*p_ != '\\') return Plain::bad;  // a control character
        p_ = open;
        return Plain::escaped;
    }

    // A string from its opening quote, escapes decoded; runs of plain characters are copied
    // at once.
    bool string(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            if (!plainRun()) return false;
            out.append(run, std::size_t(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\' || !escape(out)) return false;  // a control character, or a bad escape
        }
    }

    bool number(Number& out) {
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
                out.kind = Number::Kind::whole_unsigned;
                out.u = magnitude;
                return true;
            }
            constexpr std::uint64_t lowest = std::uint64_t(1) << 63;
            if (magnitude > lowest) return false;
            out.kind = Number::Kind::whole_signed;
            out.i = magnitude == lowest ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
            return true;
        }
        // Correctly rounded, as the C library's strtod the library calls; a real out of range
        // (the library refuses an overflow, keeps an underflow) is left to it.
        double d = 0;
        const auto [end, error] = std::from_chars(start, p_, d);
        if (error != std::errc() || end != p_ || !std::isfinite(d)) return false;
        out.kind = Number::Kind::real;
        out.d = d;
        return true;
    }

private:
    bool escape(std::string& out) {
        ++p_;
        if (p_ == end_) return false;
        switch (*p_++) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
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
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return -1;
            v = v * 16 + d;
        }
        return v;
    }

    const char* p_;
    const char* const end_;
};

}  // namespace korin::json_scan
