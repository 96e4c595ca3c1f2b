#pragma once
// Typed registration of a C++ class in the registry, once, in one expression:
//
//   ClassBuilder<UIButton>("UIButton", "UIWidget")
//       .ctor([](UIButton& self, const nlohmann::json& args) { ... })
//       .property<std::string>("text", [](const UIButton& b) { return b.text(); },
//                              [](UIButton& b, const std::string& v) { b.setText(v); })
//       .method("onClick", [](UIButton& self, const Event& e) { ... });
//
// The record is made (and the base's entries copied) when the builder is constructed;
// every later call defines on this class only. A default-constructible T gets a
// factory of its own; otherwise the base's factory (copied) or factory() serves.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/base/Assert.hpp"
#include "src/korin/ClassRecord.hpp"
#include "src/korin/ClassRegistry.hpp"
#include "src/korin/Object.hpp"

namespace korin {

// The C++ object behind a reflected instance, as the class that registered the entry.
template <class T>
T& reflectedAs(Object& obj) {
    auto* typed = dynamic_cast<T*>(&obj);
    if (!typed) {
        const ClassRecord* record = obj.classRecord();
        assertFail("'" + (record ? record->classname() : std::string("?")) +
                   "' does not hold the C++ type of this entry");
    }
    return *typed;
}

template <class T>
const T& reflectedAs(const Object& obj) {
    return reflectedAs<T>(const_cast<Object&>(obj));
}

template <class T>
class ClassBuilder {
    static_assert(std::is_base_of_v<Object, T>, "reflected classes derive from korin::Object");

public:
    ClassBuilder(const std::string& classname, const std::string& superName = "")
        : record_(ClassRegistry::instance().defineClass(classname, superName)) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            record_.setFactory([] { return std::static_pointer_cast<Object>(std::make_shared<T>()); });
        }
    }

    template <class F>
    ClassBuilder& factory(F make) {
        record_.setFactory([make] { return std::static_pointer_cast<Object>(make()); });
        return *this;
    }

    template <class F>
    ClassBuilder& ctor(F fn) {
        record_.setCtor([fn](Object& obj, const nlohmann::json& args) { fn(reflectedAs<T>(obj), args); });
        return *this;
    }

    // Getter returning anything nlohmann::json can hold.
    template <class V, class G>
    ClassBuilder& getter(const std::string& name, G get) {
        record_.defineGetter(name, [get](const Object& obj) -> nlohmann::json {
            return nlohmann::json(static_cast<V>(get(reflectedAs<T>(obj))));
        });
        return *this;
    }

    // Setter taking V; a value that does not convert to V is an assertion failure
    // naming the class and the property, and the object is left unchanged.
    template <class V, class S>
    ClassBuilder& setter(const std::string& name, S set) {
        std::string classname = record_.classname();
        record_.defineSetter(name, [set, name, classname](Object& obj, const nlohmann::json& value) {
            V typed;
            try {
                typed = value.get<V>();
            } catch (const nlohmann::json::exception& e) {
                assertFail("bad value for property '" + name + "' of '" + classname + "': " + e.what());
            }
            set(reflectedAs<T>(obj), std::move(typed));
        });
        return *this;
    }

    template <class V, class G, class S>
    ClassBuilder& property(const std::string& name, G get, S set) {
        getter<V>(name, std::move(get));
        return setter<V>(name, std::move(set));
    }

    ClassBuilder& setterOff(const std::string& name) {
        record_.disableSetter(name);
        return *this;
    }

    template <class F>
    ClassBuilder& method(const std::string& name, F fn) {
        record_.defineMethod(name, [fn](Object& obj, const Event& event) { fn(reflectedAs<T>(obj), event); });
        return *this;
    }

    ClassBuilder& constant(const std::string& name, nlohmann::json value) {
        record_.setConstant(name, std::move(value));
        return *this;
    }

    ClassRecord& record() const { return record_; }
    operator ClassRecord&() const { return record_; }

private:
    ClassRecord& record_;
};

}  // namespace korin
