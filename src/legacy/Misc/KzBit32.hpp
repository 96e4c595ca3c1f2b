#pragma once
// Bitwise operations on plain numbers, each operand taken as an unsigned 32-bit word spelled
// out as 32 bits (entry 0 the most significant, 2^31). Spelling out is greedy from the top,
// so a negative number or NaN acts as 0, a fraction loses its fraction and anything of
// 2^32 - 1 or more acts as 2^32 - 1 (values do not wrap). Results are whole numbers from 0
// to 2^32 - 1.
#include <array>

namespace KzBit32 {

using Bits = std::array<int, 32>;

// data32[i] = 2^(31 - i); filled when the module loads.
extern std::array<double, 32> data32;

Bits d2b(double n);
// Entries other than 1 count as 0.
double b2d(const Bits& bits);
double _and(double a, double b);
double _or(double a, double b);
double _xor(double a, double b);
double _not(double a);
// Shifts by floor(n) places; 0 unless 0 < n < 32 (a shift by 0 answers 0, not a).
double _rshift(double a, double n);
double _lshift(double a, double n);
// Logs the 32 entries as one line of digits, most significant first.
void print(const Bits& bits);

// Fills data32 (the module's load).
void init_module();

}  // namespace KzBit32
