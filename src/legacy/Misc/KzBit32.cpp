/*
 * Does bitwise arithmetic on doubles by spelling each operand out as 32 ones and zeros, working on
 * those entries and summing the result back. d2b and b2d are the two conversions, and every
 * operation passes through them. They share the table of powers in data32, which is filled on
 * first use or at module load, whichever comes first.
 */
#include "src/legacy/Misc/KzBit32.hpp"

#include <string>

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzBit32 {

std::array<double, 32> data32{};

void init_module() {
    double power = 1;
    for (int i = 31; i >= 0; --i) {
        data32[i] = power;
        power *= 2;
    }
}

namespace {

// The table is usable before the registry loads the module.
const std::array<double, 32>& table() {
    // Entry 0 doubles as the filled mark: it is 2^31 once init_module has run and 0 before.
    if (data32[0] == 0) init_module();
    return data32;
}

template <class Op>
double combine(double a, double b, Op op) {
    const Bits x = d2b(a), y = d2b(b);
    Bits r{};
    for (int i = 0; i < 32; ++i) r[i] = op(x[i] == 1, y[i] == 1) ? 1 : 0;
    return b2d(r);
}

}  // namespace

Bits d2b(double n) {
    const auto& d = table();
    Bits bits{};
    for (int i = 0; i < 32; ++i) {
        // Takes each power that still fits and carries on with the rest: 5 skips down to 4, leaves
        // 1, then takes 1.
        if (d[i] <= n) {
            bits[i] = 1;
            n -= d[i];
        }
    }
    return bits;
}

double b2d(const Bits& bits) {
    const auto& d = table();
    double n = 0;
    for (int i = 0; i < 32; ++i)
        if (bits[i] == 1) n += d[i];
    return n;
}

double _and(double a, double b) {
    return combine(a, b, [](bool x, bool y) { return x && y; });
}
double _or(double a, double b) {
    return combine(a, b, [](bool x, bool y) { return x || y; });
}
double _xor(double a, double b) {
    return combine(a, b, [](bool x, bool y) { return x != y; });
}
double _not(double a) {
    Bits x = d2b(a);
    for (int& bit : x) bit = bit == 1 ? 0 : 1;
    return b2d(x);
}

double _rshift(double a, double n) {
    Bits answer{};
    if (n > 0 && n < 32) {
        answer = d2b(a);
        // One place per pass, and the comparison drops a fraction: _rshift(12, 2.5) makes two
        // passes and gives 3.
        for (int count = 1; count <= n; ++count) {
            // Runs from the far end so each entry is read before it is overwritten; _lshift goes
            // the other way for the same reason.
            for (int i = 31; i >= 1; --i) answer[i] = answer[i - 1];
            answer[0] = 0;
        }
    }
    return b2d(answer);
}

double _lshift(double a, double n) {
    Bits answer{};
    if (n > 0 && n < 32) {
        answer = d2b(a);
        for (int count = 1; count <= n; ++count) {
            for (int i = 0; i < 31; ++i) answer[i] = answer[i + 1];
            answer[31] = 0;
        }
    }
    return b2d(answer);
}

void print(const Bits& bits) {
    std::string line;
    line.reserve(32);
    for (int bit : bits) line += std::to_string(bit);
    trace(line);
}

}  // namespace KzBit32

static KzModuleRegistrar registrar("legacy.Misc.KzBit32", [] {
    KzBit32::init_module();
    return std::any{};
});
