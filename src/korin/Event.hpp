#pragma once
// One raised event: its type text, the dispatcher that raised it and the values that
// came with it. Also the table of the framework's event type texts (Event::COMPLETE ...).
#include <any>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/base/Assert.hpp"

namespace korin {

class EventDispatcher;

using Args = std::vector<std::any>;

class Event {
public:
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* AFTER_UPDATE = "afterUpdate";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CREATE_ITEM = "createItem";
    static constexpr const char* CREATION_COMPLETE = "creationComplete";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* GUIDE = "guide";
    static constexpr const char* PAUSE = "pause";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* REMOVED_FORM_STAGE = "removedFromStage";
    static constexpr const char* RESUME = "resume";
    static constexpr const char* SCENE_CHANGE = "sceneChange";

    Event() = default;
    Event(std::string type, EventDispatcher* target, Args args = {})
        : type_(std::move(type)), target_(target), args_(std::move(args)) {}

    const std::string& type() const { return type_; }
    // The dispatcher that raised the event (nullptr for an event built by hand).
    EventDispatcher* target() const { return target_; }
    const Args& args() const { return args_; }
    size_t size() const { return args_.size(); }

    // The i-th value (0-based) as T; a missing value or another type is an assertion.
    template <class T>
    const T& arg(size_t i) const {
        const T* v = tryArg<T>(i);
        if (!v)
            assertFail("event '" + type_ + "': argument " + std::to_string(i) +
                       " missing or of another type");
        return *v;
    }
    template <class T>
    const T* tryArg(size_t i) const {
        return i < args_.size() ? std::any_cast<T>(&args_[i]) : nullptr;
    }

private:
    std::string type_;
    EventDispatcher* target_ = nullptr;
    Args args_;
};

}  // namespace korin
