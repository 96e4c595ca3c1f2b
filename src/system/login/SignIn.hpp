#pragma once
// "signIn": the hand-over. Shows "正在加载数据..." with a full bar, stops re-fitting the
// loading row and, on the next tick, calls the game layer's start. It completes at once.
#include <nlohmann/json.hpp>
#include <string>

#include "src/korin/Task.hpp"

namespace korin {

class SignIn : public Task {
public:
    using Task::Task;
    void start() override;
};

}  // namespace korin
