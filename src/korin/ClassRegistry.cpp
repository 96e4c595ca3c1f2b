/*
 * Maps class names to records and uses them to make objects and call their methods by name. The
 * single registry is built on first use, and its constructor files the core classes. Creation
 * looks up the record and leaves the work to newInstance; a method call starts instead from the
 * record bound to the object, while property access is passed to the object itself.
 */
#include "src/korin/ClassRegistry.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/Array.hpp"
#include "src/korin/ClassBuilder.hpp"
#include "src/korin/EventDispatcher.hpp"
#include "src/korin/EventProxy.hpp"
#include "src/korin/Object.hpp"
#include "src/korin/TaskFlow.hpp"
#include "src/korin/Timer.hpp"

namespace korin {

namespace {

// Each call of the returned factory makes a new T, shared through its Object base.
template <class T>
ClassRecord::Factory factoryOf() {
    return [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
}

}  // namespace

// Filed here rather than through ClassBuilder: the builder reaches the registry through
// instance(), which is still being initialised while this constructor runs.
ClassRegistry::ClassRegistry() {
    auto file = [this](const std::string& classname, const std::string& superName,
                       ClassRecord::Factory factory) -> ClassRecord& {
        ClassRecord& record = defineClass(classname, superName);
        // Replaces the factory that defineClass copied from the base; without this, making a
        // "Task" would yield a plain EventDispatcher.
        record.setFactory(std::move(factory));
        return record;
    };
    // Bases are filed before the classes that name them, since defineClass fails on an unknown
    // base.
    file("EventDispatcher", "", factoryOf<EventDispatcher>());

    // A task's name is its constructor's first argument when that is a text; the flow
    // inherits this constructor, so TaskFlow made with ("launcher") is named so.
    ClassRecord& task = file("Task", "EventDispatcher", factoryOf<Task>());
    task.setCtor([](Object& obj, const nlohmann::json& args) {
        // Arguments such as [] or [5] leave the name as the C++ constructor set it.
        if (args.is_array() && !args.empty() && args[0].is_string())
            reflectedAs<Task>(obj).setName(args[0].get<std::string>());
    });
    // The name accessors must be defined before TaskFlow is filed below, because its record copies
    // them at that moment. The constructor needs no such order, as newInstance finds it through
    // the chain.
    task.defineGetter("name",
                      [](const Object& obj) { return nlohmann::json(reflectedAs<Task>(obj).name()); });
    task.defineSetter("name", [](Object& obj, const nlohmann::json& value) {
        // TaskFlow holds a copy of this setter, so a bad value there is reported under 'Task' as
        // well.
        if (!value.is_string()) assertFail("bad value for property 'name' of 'Task'");
        reflectedAs<Task>(obj).setName(value.get<std::string>());
    });
    file("TaskFlow", "Task", factoryOf<TaskFlow>());
    file("Array", "EventDispatcher", factoryOf<Array>());
    file("EventProxy", "", factoryOf<EventProxy>());
    file("Timer", "", factoryOf<Timer>());
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassRecord& ClassRegistry::defineClass(const std::string& classname, const std::string& superName) {
    // Derived records keep plain pointers to their base, so a filed record is never replaced.
    if (records_.count(classname)) assertFail("class '" + classname + "' already defined");
    const ClassRecord* super = nullptr;
    if (!superName.empty()) {
        super = find(superName);
        if (!super) assertFail("unknown class '" + superName + "'");
    }
    auto record = std::make_unique<ClassRecord>(classname, super);
    // Taken before the pointer is moved into the map; the record itself stays where it is on the
    // heap, so the reference remains good.
    ClassRecord& ref = *record;
    records_.emplace(classname, std::move(record));
    return ref;
}

const ClassRecord* ClassRegistry::find(const std::string& classname) const {
    auto it = records_.find(classname);
    return it == records_.end() ? nullptr : it->second.get();
}

ClassRecord* ClassRegistry::findMutable(const std::string& classname) {
    auto it = records_.find(classname);
    return it == records_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Object> ClassRegistry::create(const std::string& classname, const nlohmann::json& args) {
    const ClassRecord* record = instance().find(classname);
    if (!record) assertFail("unknown class '" + classname + "'");
    return record->newInstance(args);
}

std::optional<nlohmann::json> ClassRegistry::getProperty(const Object& obj, const std::string& name) {
    return obj.get(name);
}

void ClassRegistry::setProperty(Object& obj, const std::string& name, const nlohmann::json& value) {
    obj.set(name, value);
}

bool ClassRegistry::callMethod(Object& obj, const std::string& name, const Event& event) {
    const ClassRecord* record = obj.classRecord();
    // An object with no bound record answers false, as does an unknown name. Inherited methods are
    // found here because the record holds copies of them.
    const ClassRecord::Method* method = record ? record->method(name) : nullptr;
    if (!method) return false;
    (*method)(obj, event);
    return true;
}

bool ClassRegistry::hasMethod(const Object& obj, const std::string& name) {
    const ClassRecord* record = obj.classRecord();
    return record && record->method(name);
}

}  // namespace korin
