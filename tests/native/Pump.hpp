#pragma once
// Drives the frame pollers until a condition holds or a deadline passes. Between frames it
// waits on the network for at most a millisecond or two (never a plain sleep).
#include <chrono>
#include <functional>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/native/HttpClient.hpp"

namespace kztest {

inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5),
                      const std::function<void()>& perFrame = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (perFrame) perFrame();
        engine::FramePollers::instance().runAll();
        korin::HttpClient::instance().wait(1);
    }
    return true;
}

}  // namespace kztest
