#pragma once
// Wraps a plain function as a task.
#include <functional>
#include <memory>

#include "src/legacy/Core/KzTask.hpp"

namespace KzTaskWrapper {

// A new task whose start() calls fn (when given) and then completes at once.
std::shared_ptr<KzTask> generate(std::function<void()> fn);

}  // namespace KzTaskWrapper
