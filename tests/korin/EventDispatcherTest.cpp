/*
 * Fixes the calling order, the identity of registrations and the behaviour of changes made during
 * a dispatch, first for EventDispatcher and then for EventProxy on top of it. Most tests register
 * listeners that append their names to a Recorder, dispatch an event and compare the resulting
 * list. A registration is identified by event, listener and owner together, and a running dispatch
 * takes additions and removals into account. EventProxy remembers what was registered through it,
 * so that clean() can undo exactly that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/korin/EventDispatcher.hpp"
#include "src/korin/EventProxy.hpp"
#include "src/korin/Util.hpp"

using korin::AssertionError;
using korin::Event;
using korin::EventDispatcher;
using korin::EventProxy;
using korin::Listener;

namespace {

constexpr const char* EV = "ev";

struct Recorder {
    std::vector<std::string> calls;
    // The listener captures this, so the Recorder has to stay in place for as long as it can be
    // called. Copies of the returned Listener count as the same listener when registering and
    // removing.
    Listener make(const std::string& name) {
        return Listener([this, name](const Event&) { calls.push_back(name); });
    }
};

TEST(EventDispatcher, PrioritisedFirstAscendingLaterBeforeEarlierThenUnprioritisedInOrder) {
    struct Reg {
        const char* name;
        // Empty means unprioritised, which is not the same as 0: in the second row Z with 0 runs
        // before U1 without a priority.
        std::optional<double> priority;
    };
    // Zero and negative priorities are ordinary numbers.
    const std::vector<std::pair<std::vector<Reg>, std::vector<std::string>>> table = {
        {{{"U1", {}}, {"P5", 5}, {"U2", {}}, {"P3", 3}, {"Q5", 5}}, {"P3", "Q5", "P5", "U1", "U2"}},
        {{{"U1", {}}, {"Z", 0}, {"N", -2}, {"P1", 1}}, {"N", "Z", "P1", "U1"}},
        {{{"A", 1}, {"B", 1}, {"C", 1}}, {"C", "B", "A"}},
    };
    for (const auto& [regs, expected] : table) {
        EventDispatcher d;
        Recorder r;
        // In the first row P3 leads with 3. Q5 and P5 tie at 5 and the later registration goes
        // first, then U1 and U2 follow in the order they were added.
        for (const Reg& reg : regs) d.addEventListener(EV, r.make(reg.name), nullptr, reg.priority);
        d.dispatchEvent(EV);
        EXPECT_EQ(r.calls, expected);
    }
}

TEST(EventDispatcher, OnePairPerOwnerAndListener) {
    EventDispatcher d;
    Recorder r;
    Listener a = r.make("a");
    Listener b = r.make("b");
    // Owners are told apart by address; their values play no part.
    int ownerX = 0, ownerY = 0;
    d.addEventListener(EV, a);
    d.addEventListener(EV, a);  // again without owner: ignored
    d.addEventListener(EV, b, nullptr, 1);
    d.addEventListener(EV, b, nullptr, 99);  // keeps its first place and priority
    d.addEventListener(EV, a, &ownerX);
    d.addEventListener(EV, a, &ownerY);
    d.dispatchEvent(EV);
    // b leads because it kept priority 1. The three calls of a come from its registrations without
    // an owner, with ownerX and with ownerY.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"b", "a", "a", "a"}));

    // Removal must name the owner given at registration.
    r.calls.clear();
    d.removeEventListener(EV, a, &ownerY);
    d.removeEventListener(EV, b, &ownerX);  // not registered so: nothing
    d.removeEventListener(EV, a, &ownerY);  // twice: nothing
    d.dispatchEvent(EV);
    // Of the three removals only the first matched, so a keeps two registrations and b its one.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"b", "a", "a"}));
}

TEST(EventDispatcher, HasEventListenerFollowsTheLastRemoval) {
    EventDispatcher d;
    Recorder r;
    Listener a = r.make("a");
    EXPECT_FALSE(d.hasEventListener(EV));
    d.addEventListener(EV, a);
    EXPECT_TRUE(d.hasEventListener(EV));
    d.removeEventListener(EV, a);
    // The answer changes with the removal itself; no dispatch is needed in between.
    EXPECT_FALSE(d.hasEventListener(EV));
    d.dispatchEvent(EV);
    EXPECT_TRUE(r.calls.empty());
}

TEST(EventDispatcher, ListenerGetsTargetAndArguments) {
    EventDispatcher d;
    std::string seen;
    // Argument positions start at 0, so "add" is argument 0 and 3 is argument 1. Asking for the
    // int as a double gives a null pointer from tryArg, while an index past the end makes arg
    // assert.
    d.addEventListener(EV, Listener([&](const Event& e) {
                           EXPECT_EQ(e.target(), &d);
                           EXPECT_EQ(e.type(), EV);
                           seen = e.arg<std::string>(0) + std::to_string(e.arg<int>(1));
                           EXPECT_EQ(e.tryArg<double>(1), nullptr);
                           EXPECT_THROW(e.arg<int>(2), AssertionError);
                       }));
    d.dispatchEvent(EV, "add", 3);
    EXPECT_EQ(seen, "add3");
}

// An empty event name is refused on adding and dispatching, and a Listener without a function on
// adding and removing.
TEST(EventDispatcher, EmptyEventOrListenerAsserts) {
    EventDispatcher d;
    Listener none;
    Listener some([](const Event&) {});
    EXPECT_THROW(d.addEventListener("", some), AssertionError);
    EXPECT_THROW(d.addEventListener(EV, none), AssertionError);
    EXPECT_THROW(d.removeEventListener(EV, none), AssertionError);
    EXPECT_THROW(d.dispatchEvent(""), AssertionError);
}

// Removal and addition while a walk runs.
TEST(EventDispatcher, OneShotRemovesItselfThroughCalleeAndTheRestStillRun) {
    EventDispatcher d;
    Recorder r;
    d.addEventListener(EV, Listener([&](const Event& e) {
                           r.calls.push_back("once");
                           // callee() answers the listener that is running, so a lambda can
                           // unregister itself without keeping a handle to itself.
                           e.target()->removeEventListener(EV, korin::util::callee());
                       }));
    d.addEventListener(EV, r.make("after"));
    d.dispatchEvent(EV);
    d.dispatchEvent(EV);
    // The first dispatch still reaches "after", although the entry before it vanished during the
    // walk; the second finds only "after".
    EXPECT_EQ(r.calls, (std::vector<std::string>{"once", "after", "after"}));
    // Outside a dispatch there is no running listener, so callee() is empty.
    EXPECT_FALSE(static_cast<bool>(korin::util::callee()));
}

TEST(EventDispatcher, ListenerRemovedByAnEarlierOneIsSkippedEvenWhenTheRemoverRemovesItself) {
    // Each case: what the first listener removes, in order ("self" or "b").
    const std::vector<std::vector<std::string>> table = {{"b"}, {"b", "self"}, {"self", "b"}};
    for (const auto& removals : table) {
        EventDispatcher d;
        Recorder r;
        Listener b = r.make("b");
        Listener c = r.make("c");
        // Declared before it is assigned, because the lambda refers to a by reference in order to
        // remove it.
        Listener a;
        a = Listener([&](const Event&) {
            r.calls.push_back("a");
            // Each removal shortens the list around the walk's current place. In either order the
            // next call must be c: counting wrongly would skip it or still call b.
            for (const std::string& what : removals) d.removeEventListener(EV, what == "self" ? a : b);
        });
        d.addEventListener(EV, a);
        d.addEventListener(EV, b);
        d.addEventListener(EV, c);
        d.dispatchEvent(EV);
        EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "c"})) << removals.size() << removals.front();
    }
}

TEST(EventDispatcher, RemovingEveryListenerDuringTheWalkEndsIt) {
    EventDispatcher d;
    Recorder r;
    Listener b = r.make("b");
    Listener a;
    a = Listener([&](const Event&) {
        r.calls.push_back("a");
        // After both removals nothing is left to step to, so the walk has to notice that the list
        // emptied beneath it.
        d.removeEventListener(EV, a);
        d.removeEventListener(EV, b);
    });
    d.addEventListener(EV, a);
    d.addEventListener(EV, b);
    d.dispatchEvent(EV);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(d.hasEventListener(EV));
}

TEST(EventDispatcher, ListenersAddedDuringTheWalk) {
    EventDispatcher d;
    Recorder r;
    Listener late = r.make("late");
    Listener early = r.make("early");
    Listener after = r.make("after");
    d.addEventListener(EV, r.make("first"), nullptr, 1);
    d.addEventListener(EV, Listener([&](const Event&) {
                           r.calls.push_back("adder");
                           d.addEventListener(EV, late);               // appended: runs now
                           d.addEventListener(EV, early, nullptr, 0);  // before us: not now
                           d.addEventListener(EV, after, nullptr, 9);  // after us: runs now
                       }),
                       nullptr, 5);
    d.dispatchEvent(EV);
    // The final order is early 0, first 1, adder 5, after 9, late. Inserting early ahead of the
    // adder shifts the adder back one place, yet it must not run a second time.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "adder", "after", "late"}));
}

TEST(EventDispatcher, ListenerMayDropTheLastReferenceToItsDispatcher) {
    auto d = std::make_shared<EventDispatcher>();
    Recorder r;
    // Drops the only shared_ptr in the middle of the dispatch. The dispatcher has to stay alive
    // until the walk ends, or reaching "next" would touch freed memory.
    d->addEventListener(EV, Listener([&](const Event&) { d.reset(); }));
    d->addEventListener(EV, r.make("next"));
    // A raw pointer adds no owner, so the listener's reset really does release the last reference
    // held by the test.
    EventDispatcher* raw = d.get();
    raw->dispatchEvent(EV);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"next"}));
}

TEST(EventProxy, CleanRemovesOnlyItsOwnRegistrations) {
    auto d1 = std::make_shared<EventDispatcher>();
    auto d2 = std::make_shared<EventDispatcher>();
    Recorder r;
    int owner = 0;
    Listener viaProxy = r.make("proxy");
    Listener other = r.make("other");
    EventProxy proxy;
    proxy.handle(d1, EV, viaProxy, &owner, 2);
    proxy.handle(d2, "other", viaProxy);
    d1->addEventListener(EV, other);
    d1->addEventListener(EV, viaProxy);  // same listener without owner: not the proxy's
    d1->dispatchEvent(EV);
    // The proxy's entry runs first through priority 2, then the two direct ones in the order
    // added. The last "proxy" is the same listener registered without an owner.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"proxy", "other", "proxy"}));

    proxy.clean();
    EXPECT_EQ(proxy.size(), 0u);
    r.calls.clear();
    d1->dispatchEvent(EV);
    d2->dispatchEvent("other");
    // "proxy" is still heard once, from the direct registration on d1. Matching by listener alone
    // would have removed that one too.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"other", "proxy"}));
    EXPECT_FALSE(d2->hasEventListener("other"));
}

TEST(EventProxy, DispatcherGoneBeforeCleanIsSkipped) {
    auto d = std::make_shared<EventDispatcher>();
    EventProxy proxy;
    proxy.handle(d, EV, Listener([](const Event&) {}));
    // The proxy's entry now refers to a dispatcher the test has let go, and clean() has to pass
    // over it quietly.
    d.reset();
    EXPECT_NO_THROW(proxy.clean());
}

}  // namespace
