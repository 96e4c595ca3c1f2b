#include "src/legacy/AI/KzAIFramePool.hpp"

#include <utility>

namespace KzAIFramePool {

namespace {

// Gives the pooled frames back to the heap when the thread ends.
struct Closer {
    ~Closer() {
        for (FreeFrame*& head : lists.heads)
            while (head) ::operator delete(std::exchange(head, head->next));
        lists.closed = true;
    }
};
thread_local Closer closer;

}  // namespace

void* fresh(std::size_t size_class) {
    (void)&closer;  // constructed on first use in the thread, so its destructor runs at thread end
    return ::operator new((size_class + 1) * kGrain);
}

}  // namespace KzAIFramePool
