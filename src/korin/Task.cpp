#include "src/korin/Task.hpp"

namespace korin {

Task::Task(std::string name) : name_(std::move(name)) {}

void Task::complete() {
    dispatchEvent(Event::COMPLETE);
}

}  // namespace korin
