#include "src/korin/Object.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/ClassRecord.hpp"

namespace korin {

void Object::bindClass(const ClassRecord* record) {
    if (class_ && class_ != record) assertFail("an object is bound to one class for its whole life");
    class_ = record;
}

bool Object::isA(const ClassRecord& record) const {
    return class_ && class_->isSubclassOf(record);
}

std::optional<nlohmann::json> Object::get(const std::string& name) const {
    if (auto it = fields_.find(name); it != fields_.end()) return it->second;
    if (!class_) return std::nullopt;
    if (name == "classname") return nlohmann::json(class_->classname());
    if (const nlohmann::json* c = class_->constant(name)) return *c;
    if (const ClassRecord::Getter* g = class_->getter(name)) return (*g)(*this);
    return std::nullopt;
}

void Object::set(const std::string& name, const nlohmann::json& value) {
    if (auto it = fields_.find(name); it != fields_.end()) {
        it->second = value;
        return;
    }
    if (class_) {
        if (const ClassRecord::Setter* s = class_->setter(name)) {
            (*s)(*this, value);
            return;
        }
        if (class_->getter(name)) assertFail("readonly property");
    }
    fields_[name] = value;
}

}  // namespace korin
