#pragma once
// The carrier of reflected objects. An Object is bound to exactly one class record for
// its whole life (the record that made it by name, see ClassRecord::newInstance) and
// holds its own fields: values stored by name that bypass the class's properties.
//
// Member lookup by name follows the class mechanism's rules:
//   read:  own field, else a constant of the exact class (or "classname"), else its getter;
//   write: own field, else its setter, else "readonly property" when only a getter
//          exists, else a new own field.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace korin {

class ClassRecord;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The exact class this instance was made as; nullptr for an object made in C++
    // without its record (it then has own fields only).
    const ClassRecord* classRecord() const { return class_; }
    // Binds the record once; binding again to another record is an assertion failure.
    void bindClass(const ClassRecord* record);
    // True when the bound class is `record` or derives from it.
    bool isA(const ClassRecord& record) const;

    // Reads a member by name; nothing when neither a field, a constant nor a getter has it.
    std::optional<nlohmann::json> get(const std::string& name) const;
    // Writes a member by name (see the rules above).
    void set(const std::string& name, const nlohmann::json& value);
    // Stores an own field, bypassing setters and the read-only rule; from then on the
    // field answers every read and write of that name.
    void rawSet(const std::string& name, const nlohmann::json& value) { fields_[name] = value; }
    bool hasOwnField(const std::string& name) const { return fields_.count(name) != 0; }

private:
    const ClassRecord* class_ = nullptr;
    std::map<std::string, nlohmann::json> fields_;
};

}  // namespace korin
