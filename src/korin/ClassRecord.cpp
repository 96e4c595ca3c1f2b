/*
 * Stores what one class defines and makes its instances. Name lookups search this record's own
 * maps and never climb to the base, because the base's entries were copied in at construction. The
 * super_ link is followed only to test ancestry and to gather constructors, so a base record must
 * outlive the records derived from it.
 */
#include "src/korin/ClassRecord.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/Object.hpp"

namespace korin {

ClassRecord::ClassRecord(std::string classname, const ClassRecord* super)
    : classname_(std::move(classname)), super_(super) {
    if (super_) {
        get_ = super_->get_;
        set_ = super_->set_;
        methods_ = super_->methods_;
        factory_ = super_->factory_;
    }
}

bool ClassRecord::isSubclassOf(const ClassRecord& other) const {
    for (const ClassRecord* r = this; r; r = r->super_) {
        if (r == &other) return true;
    }
    return false;
}

void ClassRecord::defineGetter(const std::string& name, Getter getter) {
    get_[name] = std::move(getter);
}

void ClassRecord::defineSetter(const std::string& name, Setter setter) {
    set_[name] = std::move(setter);
}

void ClassRecord::disableSetter(const std::string& name) {
    // The name stays in the map with no setter, so records derived later copy the switched-off
    // state; a later defineSetter turns it on again.
    set_[name] = std::nullopt;
}

void ClassRecord::defineMethod(const std::string& name, Method method) {
    methods_[name] = std::move(method);
}

void ClassRecord::setConstant(const std::string& name, nlohmann::json value) {
    constants_[name] = std::move(value);
}

const ClassRecord::Getter* ClassRecord::getter(const std::string& name) const {
    auto it = get_.find(name);
    return it == get_.end() ? nullptr : &it->second;
}

const ClassRecord::Setter* ClassRecord::setter(const std::string& name) const {
    auto it = set_.find(name);
    // The first dereference reaches the optional, the second the setter inside it.
    return it == set_.end() || !it->second ? nullptr : &*it->second;
}

const ClassRecord::Method* ClassRecord::method(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

const nlohmann::json* ClassRecord::constant(const std::string& name) const {
    auto it = constants_.find(name);
    return it == constants_.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> ClassRecord::newInstance(const nlohmann::json& args) const {
    if (!factory_) assertFail("'" + classname_ + "' has no factory");
    std::shared_ptr<Object> obj = factory_();
    if (!obj) assertFail("'" + classname_ + "' factory made nothing");
    // Bound before any constructor runs, and to this record even when the factory was copied from
    // a base.
    obj->bindClass(this);
    std::vector<const ClassRecord*> chain;
    // Gathered from this class upwards, then walked in reverse: TaskFlow, Task, EventDispatcher
    // runs as EventDispatcher, Task, TaskFlow, skipping records without a constructor.
    for (const ClassRecord* r = this; r; r = r->super_) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->ctor_) (*it)->ctor_(*obj, args);
    }
    return obj;
}

}  // namespace korin
