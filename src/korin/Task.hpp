#pragma once
// One step of work that may take any time; it says it is done with complete(), which
// raises Event::COMPLETE. A flow sets it up: root, then prepare(), then start().
#include <string>

#include "src/korin/EventDispatcher.hpp"

namespace korin {

class TaskFlow;

class Task : public EventDispatcher {
public:
    explicit Task(std::string name = "<unknow task>");
    ~Task() override = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The outermost flow of the tree this task runs in; nullptr before a flow set it up.
    TaskFlow* root() const { return root_; }
    void setRoot(TaskFlow* root) { root_ = root; }

    virtual void prepare() {}
    virtual void start() {}
    virtual void stop() {}
    virtual void complete();

protected:
    std::string name_;
    TaskFlow* root_ = nullptr;
};

}  // namespace korin
