#include "src/korin/ClassRegistry.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/EventDispatcher.hpp"
#include "src/korin/Object.hpp"

namespace korin {

ClassRegistry::ClassRegistry() {
    auto record = std::make_unique<ClassRecord>("EventDispatcher", nullptr);
    record->setFactory([] { return std::static_pointer_cast<Object>(std::make_shared<EventDispatcher>()); });
    records_.emplace("EventDispatcher", std::move(record));
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassRecord& ClassRegistry::defineClass(const std::string& classname, const std::string& superName) {
    if (records_.count(classname)) assertFail("class '" + classname + "' already defined");
    const ClassRecord* super = nullptr;
    if (!superName.empty()) {
        super = find(superName);
        if (!super) assertFail("unknown class '" + superName + "'");
    }
    auto record = std::make_unique<ClassRecord>(classname, super);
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
