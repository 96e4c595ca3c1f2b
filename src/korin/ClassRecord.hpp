#pragma once
// One class of the reflection registry: its name, its base, its property getters and
// setters, its methods by name, its constants, its own constructor and the factory
// that makes the C++ object.
//
// Inheritance is a snapshot taken when the record is made: the base's methods, factory,
// getters and setters (switched-off setters included) are copied then; anything added
// to the base afterwards does not reach this class. The base's constructor and
// constants are never copied.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace korin {

class Object;
class Event;

class ClassRecord {
public:
    using Getter = std::function<nlohmann::json(const Object&)>;
    using Setter = std::function<void(Object&, const nlohmann::json&)>;
    // Handlers bound by name (layout records, listeners by method name) get the event.
    using Method = std::function<void(Object&, const Event&)>;
    // Runs on a constructed object with the arguments given to newInstance.
    using Ctor = std::function<void(Object&, const nlohmann::json& args)>;
    using Factory = std::function<std::shared_ptr<Object>()>;

    // Makes a record, copying from `super` as described above (super may be nullptr).
    ClassRecord(std::string classname, const ClassRecord* super);
    ClassRecord(const ClassRecord&) = delete;
    ClassRecord& operator=(const ClassRecord&) = delete;

    const std::string& classname() const { return classname_; }
    const ClassRecord* super() const { return super_; }
    bool isSubclassOf(const ClassRecord& other) const;  // true for the class itself too

    // Definitions on this class; each replaces a copied entry of the same name.
    void defineGetter(const std::string& name, Getter getter);
    void defineSetter(const std::string& name, Setter setter);
    // Switches an (inherited) setter off: writes then fail as "readonly property" when a
    // getter exists.
    void disableSetter(const std::string& name);
    void defineMethod(const std::string& name, Method method);
    void setConstant(const std::string& name, nlohmann::json value);
    void setCtor(Ctor ctor) { ctor_ = std::move(ctor); }
    void setFactory(Factory factory) { factory_ = std::move(factory); }

    const Getter* getter(const std::string& name) const;
    // nullptr when absent or switched off.
    const Setter* setter(const std::string& name) const;
    const Method* method(const std::string& name) const;
    // Constants of this class only.
    const nlohmann::json* constant(const std::string& name) const;
    bool hasCtor() const { return static_cast<bool>(ctor_); }

    // Makes an instance: the factory's object, bound to this record, then every
    // constructor of the chain from the root base down to this class, each with `args`.
    std::shared_ptr<Object> newInstance(const nlohmann::json& args = nlohmann::json::array()) const;

private:
    std::string classname_;
    const ClassRecord* super_;
    std::map<std::string, Getter> get_;
    std::map<std::string, std::optional<Setter>> set_;  // nullopt: switched off
    std::map<std::string, Method> methods_;
    std::map<std::string, nlohmann::json> constants_;
    Ctor ctor_;
    Factory factory_;
};

}  // namespace korin
