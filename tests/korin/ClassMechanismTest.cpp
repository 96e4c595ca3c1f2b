/*
 * Defines small classes in the global registry and checks how objects made from them by name are
 * constructed, read, written and called. ClassBuilder files getters, setters, methods, constants
 * and constructors under a class name; ClassRegistry then creates instances and routes access
 * through that record. A base has to be defined before a class is derived from it, because the
 * derived record copies the base's entries at that moment. Misuse surfaces as AssertionError,
 * while unknown properties and methods are reported through an empty result or false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/korin/ClassBuilder.hpp"
#include "src/korin/ClassRegistry.hpp"
#include "src/korin/Event.hpp"
#include "src/korin/EventDispatcher.hpp"
#include "src/korin/TaskFlow.hpp"
#include "src/korin/Type.hpp"

using korin::AssertionError;
using korin::ClassBuilder;
using korin::ClassRegistry;
using korin::Event;
using korin::Object;
using nlohmann::json;

namespace {

// Registry names are global to the test program: each test uses its own prefix.
struct Widget : korin::EventDispatcher {
    std::string text;
    int width = 0;
    // Not owned. The logging methods dereference it unchecked, so a test must set it before
    // calling them.
    std::vector<std::string>* trail = nullptr;
};
// Adds nothing of its own; it gives a subclass record a different C++ type that entries written
// for Widget can still accept.
struct Button : Widget {};

// Turns a missing name into visible text, so a failed comparison stays readable. The value must
// hold a string, or the JSON conversion throws.
std::string readString(const Object& o, const std::string& name) {
    auto v = o.get(name);
    return v ? v->get<std::string>() : "<nothing>";
}

TEST(ClassMechanism, CreateByNameSetsPropertiesThroughTypedSetters) {
    ClassBuilder<Widget>("T1Widget", "EventDispatcher")
        .property<std::string>(
            "text", [](const Widget& w) { return w.text; },
            [](Widget& w, const std::string& v) { w.text = "[" + v + "]"; })
        .getter<int>("width", [](const Widget& w) { return w.width; });
    auto obj = ClassRegistry::createAs<Widget>("T1Widget");
    ASSERT_TRUE(obj);
    // The setter adds brackets, so "[ok]" proves that the value went through it and was not merely
    // stored.
    ClassRegistry::setProperty(*obj, "text", "ok");
    EXPECT_EQ(obj->text, "[ok]");
    // The setter stores nothing on the instance: the getter answers from the C++ member.
    EXPECT_FALSE(obj->hasOwnField("text"));
    EXPECT_EQ(readString(*obj, "text"), "[ok]");
    EXPECT_EQ(readString(*obj, "classname"), "T1Widget");
    EXPECT_EQ(obj->classRecord()->classname(), "T1Widget");
    // The base was given only as a string to the builder, yet it is a real ancestor in the
    // instance's record.
    EXPECT_TRUE(obj->isA(*ClassRegistry::instance().find("EventDispatcher")));
}

TEST(ClassMechanism, ReadonlyPropertyAssertsAndLeavesInstanceUnchanged) {
    ClassBuilder<Widget>("T2Widget").getter<int>("width", [](const Widget& w) { return w.width; });
    auto obj = ClassRegistry::create("T2Widget");
    try {
        // With a getter but no setter, set() asserts and does not fall back to storing a field of
        // that name.
        obj->set("width", 5);
        FAIL() << "no assertion";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "readonly property");
    }
    EXPECT_FALSE(obj->hasOwnField("width"));
    EXPECT_EQ(obj->get("width")->get<int>(), 0);
    // A raw store replaces the computed property for good.
    obj->rawSet("width", 9);
    // The instance's own field now hides the getter, which would have answered 0 from the C++
    // member.
    EXPECT_EQ(obj->get("width")->get<int>(), 9);
    // Since the name now exists as a field, a plain set() writes that field and the readonly rule
    // no longer applies.
    obj->set("width", 10);
    EXPECT_EQ(obj->get("width")->get<int>(), 10);
}

TEST(ClassMechanism, UnknownNamesAreFreeFieldsAndMissingReadsAreNothing) {
    ClassBuilder<Widget>("T3Widget");
    auto obj = ClassRegistry::create("T3Widget");
    // Reading an unknown name gives an empty optional and raises no assertion, so callers have to
    // check before dereferencing.
    EXPECT_FALSE(obj->get("nothingHere").has_value());
    obj->set("free", "x");
    EXPECT_EQ(readString(*obj, "free"), "x");
}

TEST(ClassMechanism, InheritanceIsASnapshotTakenAtClassCreation) {
    ClassBuilder<Widget> base("T4Base");
    base.method("early", [](Widget& w, const Event&) { w.trail->push_back("base.early"); })
        .method("shared", [](Widget& w, const Event&) { w.trail->push_back("base.shared"); })
        .getter<int>("width", [](const Widget& w) { return w.width; })
        .setter<int>("width", [](Widget& w, int v) { w.width = v; })
        .constant("KIND", "base");
    // T4Sub takes over early, shared and width as they stand here, then replaces shared in its own
    // record only. The base keeps its version, as the trail shows further down.
    ClassBuilder<Button>("T4Sub", "T4Base").method("shared", [](Button& w, const Event&) {
        w.trail->push_back("sub.shared");
    });
    // Added to the base after the subclass was made: not inherited.
    base.method("late", [](Widget& w, const Event&) { w.trail->push_back("base.late"); })
        .getter<std::string>("lateProp", [](const Widget&) { return std::string("late"); });

    std::vector<std::string> trail;
    auto b = ClassRegistry::createAs<Widget>("T4Base");
    auto s = ClassRegistry::createAs<Widget>("T4Sub");
    // One trail for both objects, so the order of calls across base and subclass can be compared
    // in one go.
    b->trail = s->trail = &trail;
    Event e;
    EXPECT_TRUE(ClassRegistry::callMethod(*s, "early", e));
    EXPECT_TRUE(ClassRegistry::callMethod(*s, "shared", e));
    EXPECT_TRUE(ClassRegistry::callMethod(*b, "shared", e));
    // An unknown method is answered with false and leaves no entry in the trail.
    EXPECT_FALSE(ClassRegistry::callMethod(*s, "late", e));
    EXPECT_TRUE(ClassRegistry::callMethod(*b, "late", e));
    EXPECT_EQ(trail, (std::vector<std::string>{"base.early", "sub.shared", "base.shared", "base.late"}));

    EXPECT_FALSE(s->get("lateProp").has_value());
    EXPECT_EQ(readString(*b, "lateProp"), "late");
    // Constants stay with their own class.
    EXPECT_EQ(readString(*b, "KIND"), "base");
    EXPECT_FALSE(s->get("KIND").has_value());
    // Inherited property.
    s->set("width", 4);
    // Getter and setter were filed on the base by separate calls; the subclass received both, so
    // the write is read back.
    EXPECT_EQ(s->get("width")->get<int>(), 4);
    EXPECT_EQ(s->classRecord()->super()->classname(), "T4Base");
}

TEST(ClassMechanism, SetterSwitchedOffMakesInheritedPropertyReadonly) {
    ClassBuilder<Widget>("T5Base").property<int>(
        "stage", [](const Widget& w) { return w.width; }, [](Widget& w, int v) { w.width = v; });
    // Only the setter is turned off and the getter stays. T5Below is derived afterwards, so its
    // copy has the setter off as well, while T5Base remains writable.
    ClassBuilder<Widget>("T5Stage", "T5Base").setterOff("stage");
    ClassBuilder<Widget>("T5Below", "T5Stage");
    auto base = ClassRegistry::create("T5Base");
    base->set("stage", 3);
    EXPECT_EQ(base->get("stage")->get<int>(), 3);
    for (const char* name : {"T5Stage", "T5Below"}) {
        auto obj = ClassRegistry::create(name);
        EXPECT_THROW(obj->set("stage", 3), AssertionError) << name;
        // The refused write did not reach the C++ member, which still holds its initial 0.
        EXPECT_EQ(obj->get("stage")->get<int>(), 0) << name;
    }
}

TEST(ClassMechanism, ConstructorChainRunsRootFirstWithTheSameArgumentsSkippingClassesWithout) {
    std::vector<std::string> trail;
    // The record keeps this lambda, and with it a reference to the local trail, so classes built
    // on T6A must not be instantiated after this test ends.
    ClassBuilder<Widget>("T6A").ctor([&trail](Widget& w, const json& args) {
        trail.push_back("A:" + args.dump());
        w.text = "A";
    });
    // Has no constructor; the chain from T6C passes over it and still reaches T6A.
    ClassBuilder<Widget>("T6B", "T6A");
    // Logs w.text as it finds it. The trailing "A" in "C:[\"x\"]:A" shows that the root's
    // constructor had already run on the same object.
    ClassBuilder<Widget>("T6C", "T6B").ctor([&trail](Widget& w, const json& args) {
        trail.push_back("C:" + args.dump() + ":" + w.text);
    });
    auto c = ClassRegistry::create("T6C", json::array({"x"}));
    EXPECT_EQ(trail, (std::vector<std::string>{"A:[\"x\"]", "C:[\"x\"]:A"}));
    EXPECT_EQ(c->classRecord()->classname(), "T6C");
    // A subclass's instance answers the subclass as its class.
    ClassBuilder<Widget>("T6D", "T6C");
    trail.clear();
    EXPECT_EQ(ClassRegistry::create("T6D")->classRecord()->classname(), "T6D");
    // No constructor anywhere: an empty instance bound to the class.
    ClassBuilder<Widget>("T6Plain");
    auto plain = ClassRegistry::create("T6Plain");
    EXPECT_EQ(plain->classRecord()->classname(), "T6Plain");
}

TEST(ClassMechanism, RegistryErrors) {
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    ClassBuilder<Widget>("T7Widget").setter<int>("width", [](Widget& w, int v) { w.width = v; });
    // Creating a class and deriving from one report a missing name in the same words. The last
    // case hands a string to a setter that takes an int.
    const std::vector<Case> cases = {
        {[] { ClassRegistry::create("T7Missing"); }, "unknown class 'T7Missing'"},
        {[] { ClassRegistry::instance().defineClass("T7Sub", "T7Missing"); }, "unknown class 'T7Missing'"},
        {[] { ClassRegistry::instance().defineClass("T7Widget"); }, "class 'T7Widget' already defined"},
        {[] { ClassRegistry::create("T7Widget")->set("width", "wide"); },
         "bad value for property 'width' of 'T7Widget'"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // ADD_FAILURE records the problem and carries on, so one missing assertion does not
            // hide the remaining cases.
            ADD_FAILURE() << "no assertion for " << c.text;
        } catch (const AssertionError& e) {
            // Only the beginning of the message is compared, so detail appended after it does not
            // matter.
            EXPECT_EQ(std::string(e.what()).substr(0, c.text.size()), c.text);
        }
    }
}

TEST(ClassMechanism, EntryOfAnotherCppTypeIsRefusedNotMisused) {
    struct Other : korin::EventDispatcher {};
    // A record whose factory makes a type its inherited entries were not written for.
    ClassBuilder<Widget>("T8Widget").setter<int>("width", [](Widget& w, int v) { w.width = v; });
    // Other and Widget share a base but neither derives from the other, so the inherited width
    // setter cannot apply to the objects this factory makes.
    ClassBuilder<Other>("T8Other", "T8Widget");
    auto obj = ClassRegistry::create("T8Other");
    // The mismatch has to be caught before the setter body runs; writing width through a wrongly
    // cast reference would be undefined behaviour.
    EXPECT_THROW(obj->set("width", 1), AssertionError);
}

TEST(ClassMechanism, FrameworkCoreClassesAreFiledWithTheirBases) {
    // Pairs of class name and superclass name; an empty second entry means that the class has no
    // superclass.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"EventDispatcher", ""},     {"EventProxy", ""},   {"Timer", ""},
        {"Task", "EventDispatcher"}, {"TaskFlow", "Task"}, {"Array", "EventDispatcher"},
    };
    for (const auto& [name, super] : table) {
        const korin::ClassRecord* record = ClassRegistry::instance().find(name);
        // ASSERT, not EXPECT, because the record is dereferenced on the next line.
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->super() ? record->super()->classname() : "", super) << name;
    }
    // The constructor argument reaches the task's constructor through the flow's chain.
    auto flow = ClassRegistry::createAs<korin::TaskFlow>("TaskFlow", json::array({"launcher"}));
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->name(), "launcher");
    // A newly created flow is its own root.
    EXPECT_EQ(flow->root(), flow.get());
    EXPECT_EQ(flow->classRecord()->classname(), "TaskFlow");
    // Without an argument the constructor falls back to this name, and the spelling is matched
    // exactly.
    EXPECT_EQ(ClassRegistry::createAs<korin::Task>("Task")->name(), "<unknow task>");
    auto task = ClassRegistry::create("Task", json::array({"download"}));
    EXPECT_EQ(readString(*task, "name"), "download");
    task->set("name", "unzip");
    EXPECT_EQ(readString(*task, "name"), "unzip");
    // The new name went through the property's setter, so no separate field was left on the
    // instance.
    EXPECT_FALSE(task->hasOwnField("name"));
    // A class derived by name from a core class keeps its behaviour.
    ClassBuilder<korin::Task>("T9Step", "Task");
    // T9Step has no constructor of its own; "s" arrives at Task's constructor through the chain.
    EXPECT_EQ(ClassRegistry::createAs<korin::Task>("T9Step", json::array({"s"}))->name(), "s");
}

// Equality looks at the number alone: 3 with "a" equals 3 with "b", while 3 and 4 differ under the
// same name. The name only shows in the printed form.
TEST(TypeValue, EqualByValueOnlyAndPrints) {
    EXPECT_EQ(korin::Type::make(3, "a"), korin::Type::make(3, "b"));
    EXPECT_NE(korin::Type::make(3, "a"), korin::Type::make(4, "a"));
    EXPECT_EQ(korin::Type::make(7, "seven").toString(), "(value=7, name=seven)");
}

}  // namespace
