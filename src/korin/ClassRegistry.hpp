#pragma once
// Class records by name. Layout-record builders make widgets by class name, set their
// properties by name and bind handlers by method name through this registry.
//
// Records live as long as the program; pointers to them stay valid. The registry starts
// with the framework core's classes filed: the roots "EventDispatcher", "EventProxy" and
// "Timer", and "Task", "TaskFlow" and "Array" below the dispatcher. Objects made by name
// are bound to their record; those made directly in C++ carry none.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/korin/ClassRecord.hpp"

namespace korin {

class Object;
class Event;

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Makes and files a record. The base, when named, must exist ("unknown class 'X'");
    // a name already filed is an assertion failure ("class 'X' already defined").
    ClassRecord& defineClass(const std::string& classname, const std::string& superName = "");
    const ClassRecord* find(const std::string& classname) const;
    ClassRecord* findMutable(const std::string& classname);

    // Makes an instance of a filed class ("unknown class 'X'" otherwise).
    static std::shared_ptr<Object> create(const std::string& classname,
                                          const nlohmann::json& args = nlohmann::json::array());
    template <class T>
    static std::shared_ptr<T> createAs(const std::string& classname,
                                       const nlohmann::json& args = nlohmann::json::array()) {
        return std::dynamic_pointer_cast<T>(create(classname, args));
    }

    static std::optional<nlohmann::json> getProperty(const Object& obj, const std::string& name);
    static void setProperty(Object& obj, const std::string& name, const nlohmann::json& value);
    // Calls the method of obj's class with that name; false when the class has none.
    static bool callMethod(Object& obj, const std::string& name, const Event& event);
    static bool hasMethod(const Object& obj, const std::string& name);

private:
    // Files the framework core's classes (see above).
    ClassRegistry();
    std::map<std::string, std::unique_ptr<ClassRecord>> records_;
};

}  // namespace korin
