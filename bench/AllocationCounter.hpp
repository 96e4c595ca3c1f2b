#pragma once
// Counts every heap allocation of the program: include it in exactly one file of a benchmark
// program (it replaces the global operator new and delete). allocations() is the running
// total; take the difference around the work to count.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline size_t count = 0;
inline size_t allocations() {
    return count;
}
inline void* allocate(std::size_t n) {
    ++count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace bench_alloc

void* operator new(std::size_t n) {
    return bench_alloc::allocate(n);
}
void* operator new[](std::size_t n) {
    return bench_alloc::allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++bench_alloc::count;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++bench_alloc::count;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
