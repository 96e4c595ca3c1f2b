#pragma once
// Work that must run once per frame before the scheduler: socket events, HTTP
// completions, asynchronous loads finishing. The director runs every poller at the
// start of each frame; layers below the engine core register here so that they
// need not depend on the director.
#include <functional>
#include <map>

namespace engine {

class FramePollers {
public:
    static FramePollers& instance();

    // Answers an id for remove(). Pollers run in the order they were added.
    int add(std::function<void()> poller);
    void remove(int id);
    // Runs every poller; a poller may add or remove pollers while it runs.
    void runAll();
    size_t size() const { return pollers_.size(); }

private:
    std::map<int, std::function<void()>> pollers_;
    int nextId_ = 1;
};

}  // namespace engine
