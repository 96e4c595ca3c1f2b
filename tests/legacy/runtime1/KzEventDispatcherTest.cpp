/*
 * Pins down how the event dispatcher registers, calls and drops listeners, and how it runs delayed
 * calls. A registration consists of event, function and owner; a dispatch runs the ones that are
 * still valid and answers whether there were any. Many tests change the dispatcher from inside a
 * running listener, because that is where order and lifetime matter. Delayed calls move forward
 * only when the fixture's driver advances time. The last tests cover the delegate, which ends the
 * registrations made through it, and the table and callback helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/ListenerDelegate.hpp"

namespace {

// An owner whose class answers "task_complete_handler" by name.
class Owner : public KzEventDispatcher {
public:
    std::vector<std::string> calls;
    // Records where the call came from, whether the target was the expected one, and the first
    // value. "class:1:7" means the class method, the right target and the value 7.
    void task_complete_handler(KzEventDispatcher* target, const KzArgs& values) {
        calls.push_back("class:" + std::to_string(target == expected_target) + ":" +
                        std::to_string(*kz_arg<int>(values, 0)));
    }
    KzEventDispatcher* expected_target = nullptr;

protected:
    // The owner's own table is asked first and the base class second, so names known to the base
    // still resolve. The table is static and shared by all owners; bind ties the entry to this
    // one.
    KzMethod find_class_method(const std::string& name) override {
        static const KzMethodTable<Owner> table{{"task_complete_handler", &Owner::task_complete_handler}};
        if (auto m = table.bind(this, name)) return m;
        return KzEventDispatcher::find_class_method(name);
    }
};

class KzEventDispatcherTest : public ::testing::Test {
protected:
    engine::TestDriver driver;
};

TEST_F(KzEventDispatcherTest, RegistrationsAreTriplesAndRepeatsAreIgnored) {
    KzEventDispatcher d;
    Owner a, b;
    int runs = 0;
    // The handle is kept in a variable because removal and the check for repeats compare handles.
    // A second closure with the same text would count as another function.
    KzHandler f = [&](KzEventDispatcher*, const KzArgs&) { ++runs; };

    d.add_listener("e", f);
    d.add_listener("e", f);
    EXPECT_EQ(d.dispatch_event("e"), true);
    EXPECT_EQ(runs, 1);
    d.remove_listener("e", f);
    EXPECT_EQ(d.has_listener("e"), false);
    // The answer has three states: true when listeners ran, false when there were none, and no
    // value once the dispatcher is destroyed.
    EXPECT_EQ(d.dispatch_event("e"), false);

    // The same function under two owners is two registrations.
    d.add_listener("e", f, &a);
    d.add_listener("e", f, &b);
    runs = 0;
    d.dispatch_event("e");
    EXPECT_EQ(runs, 2);
    // Removing with owner a leaves the registration under b in place, so the event still has a
    // listener.
    d.remove_listener("e", f, &a);
    EXPECT_EQ(d.has_listener("e"), true);

    // Numbers (packet types) are event names of their own.
    d.add_listener(1001, f);
    EXPECT_EQ(d.has_listener(1001), true);
    // The number 1001 and the text "1001" are different keys; a packet type never meets an event
    // name that looks the same.
    EXPECT_EQ(d.has_listener("1001"), false);
    d.remove_listener_by_type(1001);
    EXPECT_EQ(d.has_listener(1001), false);
}

TEST_F(KzEventDispatcherTest, MethodNamesResolveOnTheOwnerAtEachDispatch) {
    KzEventDispatcher d;
    Owner o;
    o.expected_target = &d;
    // Only the name is stored here. The function behind it is looked up when the event is
    // dispatched, which the replacements below rely on.
    d.add_listener("complete", "task_complete_handler", &o);

    EXPECT_EQ(d.dispatch_event("complete", {7}), true);
    // The instance now stores another function under the method's name.
    o.set_method("task_complete_handler", [&](KzEventDispatcher*, const KzArgs& v) {
        o.calls.push_back("slot:" + std::to_string(*kz_arg<int>(v, 0)));
    });
    d.dispatch_event("complete", {8});
    // An empty function clears the slot, and the name leads to the class method again: 7 and 9 go
    // to the class, 8 to the slot.
    o.set_method("task_complete_handler", {});
    d.dispatch_event("complete", {9});
    EXPECT_EQ(o.calls, (std::vector<std::string>{"class:1:7", "slot:8", "class:1:9"}));

    // set_target changes what listeners receive; nothing keeps the current one.
    KzEventDispatcher other;
    d.set_target(&other);
    d.set_target(nullptr);
    EXPECT_EQ(d.get_target(), &other);
}

TEST_F(KzEventDispatcherTest, NilEventsAndNamesWithoutOwnerAreAssertions) {
    KzEventDispatcher d;
    KzHandler f = [](KzEventDispatcher*, const KzArgs&) {};
    // Three entry points, one rule: a nil event is refused with the same message by adding,
    // removing and dispatching.
    for (auto op : {0, 1, 2}) {
        try {
            if (op == 0) d.add_listener(KzKey(), f);
            if (op == 1) d.remove_listener(KzKey(), f);
            if (op == 2) d.dispatch_event(KzKey());
            // Reached only when the call above did not throw.
            FAIL() << "no assertion for op " << op;
        } catch (const korin::AssertionError& e) {
            EXPECT_STREQ(e.what(), "Event type is nil!!!");
        }
    }
    try {
        d.add_listener("e", "some_method");
        FAIL() << "no assertion for a method name without an owner";
    } catch (const korin::AssertionError& e) {
        EXPECT_STREQ(e.what(), "Listener \"some_method\" by method name needs an owner");
    }
    d.remove_listener("e", KzListener());  // a nil listener is ignored
}

TEST_F(KzEventDispatcherTest, RemovalDuringDispatchStopsLaterListenersButDestroyDoesNot) {
    auto d = std::make_unique<KzEventDispatcher>();
    std::vector<std::string> ran;
    KzHandler second = [&](KzEventDispatcher*, const KzArgs&) { ran.push_back("second"); };
    KzHandler third = [&](KzEventDispatcher*, const KzArgs&) { ran.push_back("third"); };
    // Removes a listener that is due later in the same dispatch. The dispatch has to notice this
    // and pass over it, while third still gets its turn.
    KzHandler first = [&](KzEventDispatcher*, const KzArgs&) {
        ran.push_back("first");
        d->remove_listener("e", second);
    };
    d->add_listener("e", first);
    d->add_listener("e", second);
    d->add_listener("e", third);
    EXPECT_EQ(d->dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));

    // Removing every listener of the type is different: the listeners of the dispatch under
    // way still run; the next dispatch finds none.
    ran.clear();
    KzHandler clearer = [&](KzEventDispatcher*, const KzArgs&) {
        ran.push_back("clearer");
        d->remove_listener_by_type("e");
    };
    // second already went during the first dispatch, so clearing away the other two leaves the
    // event empty for the next case.
    d->remove_listener("e", first);
    d->remove_listener("e", third);
    d->add_listener("e", clearer);
    d->add_listener("e", second);
    d->add_listener("e", third);
    EXPECT_EQ(d->dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"clearer", "second", "third"}));
    EXPECT_EQ(d->dispatch_event("e"), false);
    EXPECT_EQ(d->has_listener("e"), false);

    // A listener that destroys the dispatcher lets the rest of this dispatch run, and a
    // listener added during the dispatch waits for the next one.
    ran.clear();
    KzHandler late = [&](KzEventDispatcher*, const KzArgs&) { ran.push_back("late"); };
    // Adds first and destroys after. Neither step changes the list of this dispatch: third still
    // runs and late does not.
    KzHandler destroyer = [&](KzEventDispatcher*, const KzArgs&) {
        ran.push_back("destroyer");
        d->add_listener("e", late);
        d->destroy();
    };
    // Both are gone already, since clearer emptied the event. Removing what is not registered does
    // nothing.
    d->remove_listener("e", first);
    d->remove_listener("e", third);
    d->add_listener("e", destroyer);
    d->add_listener("e", third);
    EXPECT_EQ(d->dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"destroyer", "third"}));
    // No value instead of false: a destroyed dispatcher can be told apart from one without
    // listeners.
    EXPECT_EQ(d->dispatch_event("e"), std::nullopt);
    EXPECT_EQ(d->has_listener("e"), std::nullopt);

    // A listener may even delete the dispatcher outright.
    d = std::make_unique<KzEventDispatcher>();
    ran.clear();
    // Frees the dispatcher while its own dispatch_event is still on the stack. The loop may
    // therefore not rely on the object's members after a listener returns.
    KzHandler deleter = [&](KzEventDispatcher*, const KzArgs&) { d.reset(); };
    d->add_listener("e", deleter);
    d->add_listener("e", third);
    EXPECT_EQ(d->dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"third"}));
}

TEST_F(KzEventDispatcherTest, AListenerRemovedDuringADispatchStaysOutWhenAnotherComesIn) {
    // Removed registrations are kept for the next ones: the one a dispatch under way still
    // holds must not come back as the newcomer within that dispatch.
    KzEventDispatcher d;
    std::vector<std::string> ran;
    KzHandler second = [&](KzEventDispatcher*, const KzArgs&) { ran.push_back("second"); };
    KzHandler newcomer = [&](KzEventDispatcher*, const KzArgs&) { ran.push_back("newcomer"); };
    // Removing and adding back to back is the case where the freed registration is at once
    // available for reuse.
    KzHandler first = [&](KzEventDispatcher*, const KzArgs&) {
        ran.push_back("first");
        d.remove_listener("e", second);
        d.add_listener("e", newcomer);
    };
    d.add_listener("e", first);
    d.add_listener("e", second);
    EXPECT_EQ(d.dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    ran.clear();
    EXPECT_EQ(d.dispatch_event("e"), true);
    // In the second dispatch first tries the same again, but second is gone and newcomer is a
    // repeat, so nothing changes and newcomer runs once.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "newcomer"}));

    // The last listener gone, the event has none; listening again works.
    d.remove_listener("e", first);
    d.remove_listener("e", newcomer);
    EXPECT_EQ(d.has_listener("e"), false);
    EXPECT_EQ(d.dispatch_event("e"), false);
    d.add_listener("e", second);
    ran.clear();
    EXPECT_EQ(d.dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(KzEventDispatcherTest, AListenerRemovedDuringADispatchGoesWhenTheDispatchEnds) {
    // Registrations are kept for the program: one that a dispatch under way holds is not
    // taken by a listener added elsewhere meanwhile, and lets its function go at the end.
    KzEventDispatcher a, b;
    std::vector<std::string> ran;
    // The use count shows how long the closure lives: one reference belongs to this variable and
    // one to the copy captured by second.
    auto token = std::make_shared<int>(0);
    KzHandler second = [&ran, token](KzEventDispatcher*, const KzArgs&) { ran.push_back("second"); };
    KzHandler elsewhere = [&](KzEventDispatcher*, const KzArgs&) { ran.push_back("elsewhere"); };
    KzHandler first = [&](KzEventDispatcher*, const KzArgs&) {
        ran.push_back("first");
        // Only the first dispatch finds second set. Clearing the variable drops the test's own
        // handle, so whatever keeps the closure alive afterwards is the dispatcher.
        if (second) {
            a.remove_listener("e", second);
            second = nullptr;
            EXPECT_EQ(token.use_count(), 2) << "held by the dispatch under way";
        }
        // A second dispatcher takes a registration and uses it while the first is still in its
        // loop. If it were given the one just removed, the outer loop could go on to call
        // elsewhere on behalf of a.
        b.add_listener("e", elsewhere);
        b.dispatch_event("e");
    };
    a.add_listener("e", first);
    a.add_listener("e", second);
    EXPECT_EQ(a.dispatch_event("e"), true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "elsewhere"}));
    EXPECT_EQ(token.use_count(), 1) << "the removed listener's function went with the dispatch";
    ran.clear();
    EXPECT_EQ(a.dispatch_event("e"), true);
    // On the second run, adding elsewhere to b is a repeat, so it still appears once.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "elsewhere"}));
}

// A handle made from an empty function is nothing (never registered, never delayed); one
// made from a closure calls that one closure through all its copies.
TEST_F(KzEventDispatcherTest, EmptyFunctionsMakeEmptyHandlesAndCopiesShareTheirClosure) {
    KzEventDispatcher d;
    // A null function pointer must count as empty, just like an empty std::function.
    void (*none)(KzEventDispatcher*, const KzArgs&) = nullptr;
    for (const KzHandler& empty :
         {KzHandler(std::function<void(KzEventDispatcher*, const KzArgs&)>()), KzHandler(none)}) {
        EXPECT_FALSE(empty);
        d.add_listener("e", empty);
        EXPECT_EQ(d.has_listener("e"), false);
    }
    KzDelayFn no_call = std::function<void(const KzArgs&)>();
    // With an empty function there is nothing to call after the second has passed, so no entry may
    // be kept.
    d.run_delay(1, no_call);
    EXPECT_FALSE(d.has_delay(no_call));

    std::vector<int> counts;
    // The counter lives inside the closure. Two direct calls and one delayed call give 1, 2, 3
    // only if all copies share it; separate closures would each start at 1.
    KzDelayFn count = [&counts, n = 0](const KzArgs&) mutable { counts.push_back(++n); };
    const KzDelayFn copy = count;
    EXPECT_TRUE(copy == count);
    count(KzArgs{});
    copy(KzArgs{});
    d.run_delay(1, copy);
    EXPECT_TRUE(d.has_delay(count)) << "the copy is the same function";
    driver.advance(1.5, 0.5);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST_F(KzEventDispatcherTest, AnEndedCallLeavesNeitherItsTagNorItsValuesToTheNext) {
    KzEventDispatcher d;
    std::vector<std::string> calls;
    const KzKey long_tag("a tag longer than a short string keeps");
    KzDelayFn a = [&](const KzArgs& v) { calls.push_back("a" + std::to_string(v.size())); };
    KzDelayFn b = [&](const KzArgs& v) { calls.push_back("b" + std::to_string(v.size())); };
    // The two values show up as "a2" when the call runs. The later call of b passes none and must
    // report "b0", not values left behind by this one.
    d.run_delay_with_tag(long_tag, 1, a, {1, 2});
    driver.advance(1.5, 0.5);
    d.run_delay_with_tag("other", 1, b);
    d.kill_delay_by_tag(long_tag);  // the call of that tag has run: nothing to kill
    EXPECT_FALSE(d.has_delay(a));
    EXPECT_TRUE(d.has_delay(b));
    driver.advance(1.5, 0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b0"}));

    // A cancelled call lets its values go at once.
    auto token = std::make_shared<int>(0);
    // The pending call holds the second reference to the token, so the count shows whether
    // cancelling releases it at once or only when the time is up.
    d.run_delay_with_tag(long_tag, 1, a, {token});
    EXPECT_EQ(token.use_count(), 2);
    d.kill_delay_by_tag(long_tag);
    EXPECT_EQ(token.use_count(), 1);
    driver.advance(1.5, 0.5);
    // Still the two calls from before: the cancelled one never ran.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(KzEventDispatcherTest, AListenerCanRemoveItselfThroughCallee) {
    KzEventDispatcher d;
    int runs = 0;
    d.add_listener("once", KzHandler([&](KzEventDispatcher* target, const KzArgs&) {
                       ++runs;
                       // The handle was made in place and has no name here, so callee() is how the
                       // running listener gets hold of its own function for the removal.
                       target->remove_listener("once", utility::callee());
                   }));
    d.dispatch_event("once");
    d.dispatch_event("once");
    EXPECT_EQ(runs, 1);
    // Outside a running listener there is no current function, and the handle is empty.
    EXPECT_FALSE(utility::callee());
}

TEST_F(KzEventDispatcherTest, AnOwnerThatWentAwayIsNeverCalled) {
    KzEventDispatcher d;
    int runs = 0;
    KzHandler f = [&](KzEventDispatcher*, const KzArgs&) { ++runs; };
    {
        // Both kinds of registration, by function and by method name, belong to an owner that ends
        // with this block.
        Owner gone;
        d.add_listener("e", f, &gone);
        d.add_listener("e", "task_complete_handler", &gone);
    }
    // False, as if nothing had been registered: listeners whose owner is gone do not count as
    // having run.
    EXPECT_EQ(d.dispatch_event("e"), false);
    EXPECT_EQ(runs, 0);
}

TEST_F(KzEventDispatcherTest, DelayedCallsKeepOnePendingCallPerFunction) {
    KzEventDispatcher d;
    std::vector<int> calls;
    KzDelayFn f = [&](const KzArgs& v) { calls.push_back(v.empty() ? 0 : *kz_arg<int>(v, 0)); };

    // A delay of 0 calls the function before run_delay returns; the driver is not stepped before
    // the check.
    d.run_delay(0, f, {1});
    EXPECT_EQ(calls, std::vector<int>{1});

    calls.clear();
    d.run_delay(2, f, {2});
    // Half of the first delay is over when the second call is made. Its 3 seconds count from here,
    // so nothing may happen in the next 2.9 although the first call would have been due after 1.
    driver.advance(1.0, 0.5);
    d.run_delay(3, f, {3});  // replaces the pending call
    driver.advance(2.9, 0.1);
    EXPECT_TRUE(calls.empty());
    // Crosses the 3 second mark. Only the value 3 arrives, and the 5 seconds after it show that
    // the call does not repeat.
    driver.advance(0.2, 0.1);
    EXPECT_EQ(calls, std::vector<int>{3});
    driver.advance(5, 0.5);
    EXPECT_EQ(calls, std::vector<int>{3});
    EXPECT_FALSE(d.has_delay(f));

    // A copy of the handle is the same function; a new closure is another.
    calls.clear();
    KzDelayFn copy = f;
    d.run_delay(1, f, {4});
    // Cancelling through the copy works because both handles stand for one closure.
    d.kill_delay(copy);
    driver.advance(2, 0.5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KzEventDispatcherTest, KillByTagLeavesOtherTagsAndDestroyCancelsAll) {
    KzEventDispatcher d;
    std::vector<std::string> calls;
    KzDelayFn a = [&](const KzArgs&) { calls.push_back("a"); };
    KzDelayFn b = [&](const KzArgs&) { calls.push_back("b"); };
    KzDelayFn c = [&](const KzArgs&) { calls.push_back("c"); };
    d.run_delay_with_tag("T", 1, a);
    d.run_delay_with_tag("T", 1, b);
    // Has no tag, so it must survive both the nil tag and "T" below.
    d.run_delay(1, c);
    // A nil tag is not a name for the untagged calls; otherwise c would be cancelled here.
    d.kill_delay_by_tag(KzKey());  // nothing
    d.kill_delay_by_tag("T");
    driver.advance(1.5, 0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"c"});

    calls.clear();
    d.run_delay(1, a);
    d.destroy();
    // Destroying twice is allowed and changes nothing.
    d.destroy();
    // A delay of 0 would normally run at once, so this also shows that no call gets through after
    // destroy.
    d.run_delay(0, b);  // inert after destroy
    driver.advance(2, 0.5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KzEventDispatcherTest, ADelayedCallMayReArmItself) {
    KzEventDispatcher d;
    int runs = 0;
    // Declared before it is assigned, because the closure refers to the variable itself in order
    // to pass it on.
    KzDelayFn f;
    f = [&](const KzArgs&) {
        // The running call may no longer count as pending when this line is reached, or ending it
        // could take the new one along. The runs come at about 0.5, 1.0 and 1.5 seconds, then the
        // condition stops them.
        if (++runs < 3) d.run_delay(0.5, f);
    };
    d.run_delay(0.5, f);
    driver.advance(3, 0.25);
    EXPECT_EQ(runs, 3);
}

TEST_F(KzEventDispatcherTest, DelegateEndsItsOwnRegistrationsOnly) {
    KzEventDispatcher host;
    int mine = 0, theirs = 0;
    KzHandler m = [&](KzEventDispatcher*, const KzArgs&) { ++mine; };
    KzHandler t = [&](KzEventDispatcher*, const KzArgs&) { ++theirs; };
    // Registered on the host directly, so the delegate has no record of it and must leave it
    // alone.
    host.add_listener("e", t);
    {
        ListenerDelegate delegate(&host);
        delegate.add_listener("e", m);
        delegate.add_listener("e", m);  // recorded twice, registered once
        delegate.add_listener("f", m);
        host.dispatch_event("e");
        delegate.remove_listener("f", m);
        delegate.remove_listener("g", m);  // unrecorded: nothing
        EXPECT_EQ(host.has_listener("f"), false);
        // Removes m from "e" on the host, although it was added twice through the delegate.
        delegate.destroy();
        delegate.add_listener("e", m);  // after destroy: nothing
    }
    host.dispatch_event("e");
    // mine ran only in the dispatch inside the block, theirs in both.
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 2);
}

TEST_F(KzEventDispatcherTest, DelegateOutlivingItsHostLeavesItAlone) {
    auto host = std::make_unique<KzEventDispatcher>();
    ListenerDelegate delegate(host.get());
    KzHandler m = [](KzEventDispatcher*, const KzArgs&) {};
    delegate.add_listener("e", m);
    host.reset();  // the connection went first
    // All three calls come after the host's end. The delegate has to know that the host is gone
    // instead of using the pointer it was given.
    delegate.remove_listener("e", m);
    delegate.add_listener("e", m);
    delegate.destroy();  // must not touch the freed host
    EXPECT_TRUE(delegate.is_destroyed());
}

TEST(KzExtensionsTest, MergeReverseAndFind) {
    table::Mixed<int> a{{1, 2}, {{"a", 1}}};
    table::Mixed<int> b{{3}, {{"a", 2}}};
    // The list parts are joined in order, while for a key in both tables the second one's value
    // wins: "a" becomes 2.
    EXPECT_EQ(table::merge(a, b), (table::Mixed<int>{{1, 2, 3}, {{"a", 2}}}));

    std::map<std::string, int> m{{"x", 1}, {"y", 2}};
    EXPECT_EQ(table::reverse(m), (std::map<int, std::string>{{1, "x"}, {2, "y"}}));

    std::vector<std::string> list{"p", "q"};
    // Positions count from 0, and a value that is not in the list gives no position at all.
    EXPECT_EQ(table::find(list, std::string("q")), 1u);
    EXPECT_EQ(table::find(list, std::string("z")), std::nullopt);
    // The first entry is a plain number without an "id"; the search has to step over it.
    auto records = nlohmann::json::parse(R"([1, {"id": 3}, {"id": 4, "n": "x"}])");
    ASSERT_NE(table::find(records, "id", 4), nullptr);
    EXPECT_EQ((*table::find(records, "id", 4))["n"], "x");
    EXPECT_EQ(table::find(records, "id", 5), nullptr);

    int got = 0;
    // The values are bound when the callback is made, so apply() needs no arguments: 2 + 3 = 5.
    Callback cb([&](const KzArgs& v) { got = *kz_arg<int>(v, 0) + *kz_arg<int>(v, 1); }, {2, 3});
    cb.apply();
    EXPECT_EQ(got, 5);
}

}  // namespace
