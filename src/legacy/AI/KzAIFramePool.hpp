#pragma once
// Where the coroutine frames of AI node runs live. A heartbeat opens and closes a dozen frames
// of a handful of sizes; each size keeps a free list of the frames it gave back, so after the
// first passes a heartbeat takes no memory from the heap. Frames larger than the pooled sizes
// come from the heap as usual. Each thread has its own lists; the frames pooled in a thread go
// back to the heap when it ends.
//
// Address-sanitizer builds bypass the lists, so a frame used after it ended is still caught.
#include <cstddef>
#include <new>

#include "platform/engine/base/Sanitizers.hpp"

namespace KzAIFramePool {

inline constexpr std::size_t kGrain = 16;    // bytes per size class
inline constexpr std::size_t kClasses = 64;  // pooled sizes up to kGrain * kClasses bytes

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so a frame that ends while its thread is being torn down still finds
// them (and then goes straight back to the heap).
struct Lists {
    FreeFrame* heads[kClasses] = {};
    bool closed = false;
};
inline thread_local constinit Lists lists;

// A new frame of size class `size_class` from the heap; arranges the hand-back at thread end.
void* fresh(std::size_t size_class);

// Frames of one class are interchangeable; sizes beyond the classes are not pooled.
inline std::size_t size_class(std::size_t size) {
    return size == 0 ? kClasses : (size + kGrain - 1) / kGrain - 1;
}

inline void* allocate(std::size_t size) {
    const std::size_t c = size_class(size);
    if (KZ_ADDRESS_SANITIZER || c >= kClasses) return ::operator new(size);
    if (FreeFrame* frame = lists.heads[c]) {
        lists.heads[c] = frame->next;
        return frame;
    }
    return fresh(c);
}

inline void release(void* frame, std::size_t size) noexcept {
    const std::size_t c = size_class(size);
    if (KZ_ADDRESS_SANITIZER || c >= kClasses || lists.closed) {
        ::operator delete(frame);
        return;
    }
    lists.heads[c] = new (frame) FreeFrame{lists.heads[c]};
}

}  // namespace KzAIFramePool
