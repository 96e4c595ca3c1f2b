/*
 * Turns the command line into a ClientOptions, or into nullopt and a message at the first argument
 * that does not fit. The argc form drops the program's name and hands over to the vector form,
 * which walks the arguments once. What one option demands of another is checked after the walk, so
 * their order does not matter; an option given twice keeps its last value.
 */
#include "platform/backend/ClientOptions.hpp"

#include <charconv>

namespace backend {

namespace {

// Whole decimal number in [lo, hi], nothing around it.
bool parseNumber(const std::string& s, long lo, long hi, long* out) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that is no digit, so for "12a" end falls short of
    // the string's end and the number is refused. A value too large for a long comes back as an
    // error code. On failure *out keeps its old value.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

const char* ClientOptions::usage() {
    return "usage: kzclient [--headless [--unpaced]] [--frames N] [--screenshot FILE.png] [--window WxH] "
           "[--stats]";
}

std::optional<ClientOptions> ClientOptions::parse(int argc, char** argv, std::string* error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, error);
}

std::optional<ClientOptions> ClientOptions::parse(const std::vector<std::string>& args, std::string* error) {
    ClientOptions o;
    auto fail = [&](const std::string& why) -> std::optional<ClientOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option next. Whatever
        // follows is taken, even text that begins with dashes.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--unpaced") {
            o.unpaced = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--frames") {
            if (!value(&v)) return fail("--frames needs a number");
            if (!parseNumber(v, 1, 1L << 40, &o.frames))
                return fail("--frames: \"" + v + "\" is not a count >= 1");
        } else if (a == "--screenshot") {
            if (!value(&v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--window") {
            if (!value(&v)) return fail("--window needs WxH");
            const size_t x = v.find('x');
            long w = 0, h = 0;
            // "1136x640" is cut at its first x into 1136 and 640; "10x20x30" leaves "20x30" as the
            // height, which is no whole number. The npos test must come first, as x + 1 would wrap
            // round to 0.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), 1, kMaxEdge, &w) ||
                !parseNumber(v.substr(x + 1), 1, kMaxEdge, &h))
                return fail("--window: \"" + v + "\" is not WxH with edges 1.." + std::to_string(kMaxEdge));
            o.width = int(w);
            o.height = int(h);
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    if (o.unpaced && !o.headless) return fail("--unpaced needs --headless");
    return o;
}

}  // namespace backend
