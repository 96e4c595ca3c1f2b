/*
 * Runs task flows over scripted steps and checks the order in which a flow prepares, starts, stops
 * and leaves them. A step writes each of these calls into a vector that the test owns, so the
 * order can be read there, in the captured log and from runningTask(). A step either completes
 * inside its own start(), which lets the flow go through its list within one call, or waits until
 * the test calls complete() on it. A counter listening for COMPLETE tells how often a flow reached
 * its end. The steps keep a reference to the vector, so a test declares it ahead of the flow and
 * the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "src/korin/TaskFlow.hpp"

using korin::Event;
using korin::Listener;
using korin::Task;
using korin::TaskFlow;

namespace {

// A step whose start runs a scripted action; it completes when told or at once.
struct Step : Task {
    // The vector is held by reference and not copied, so it has to outlive the step.
    Step(std::string name, std::vector<std::string>& trail, bool sync)
        : Task(std::move(name)), trail(trail), sync(sync) {}
    void prepare() override { trail.push_back("prepare " + name_); }
    void start() override {
        trail.push_back("start " + name_);
        // The hook runs before complete(), so it sees the flow while this step is still the
        // running one.
        if (onStart) onStart(*this);
        // A synchronous step reports its end from inside start(), before the flow's call to
        // start() has returned. The flow has to cope with a completion that arrives this early.
        if (sync) complete();
    }
    void stop() override { trail.push_back("stop " + name_); }
    std::vector<std::string>& trail;
    bool sync;
    std::function<void(Step&)> onStart;
};

// The listener captures the address of its own Counter. The object has to stay where it was made,
// as a copied listener would go on adding to the first one's n.
struct Counter {
    int n = 0;
    Listener listener{[this](const Event&) { ++n; }};
};

TEST(TaskFlow, EmptyFlowCompletesWhenStarted) {
    TaskFlow flow("empty");
    Counter done;
    flow.addEventListener(Event::COMPLETE, done.listener);
    // With no step to wait for, COMPLETE comes out of start() itself, so a listener added after
    // this call would miss it.
    flow.start();
    EXPECT_EQ(done.n, 1);
}

TEST(TaskFlow, SynchronousTasksAllRunBeforeStartReturns) {
    std::vector<std::string> trail;
    TaskFlow flow("sync");
    for (const char* n : {"a", "b", "c"}) flow.push(std::make_shared<Step>(n, trail, true));
    Counter done;
    flow.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    flow.start();
    EXPECT_EQ(done.n, 1);
    // "prepare b" comes after "start a": a step is prepared when its turn comes, not together with
    // the others at the beginning.
    EXPECT_EQ(trail, (std::vector<std::string>{"prepare a", "start a", "prepare b", "start b", "prepare c",
                                               "start c"}));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"=> sync start:  a", "=> sync start:  b", "=> sync start:  c"}));
    EXPECT_EQ(flow.runningTask(), nullptr);
}

TEST(TaskFlow, LongSynchronousChainNeedsNoStackDepth) {
    std::vector<std::string> trail;
    TaskFlow flow("long");
    constexpr int kTasks = 50000;  // far past what recursion would survive
    for (int i = 0; i < kTasks; ++i) flow.push(std::make_shared<Step>("t", trail, true));
    Counter done;
    flow.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    flow.start();
    EXPECT_EQ(done.n, 1);
    // Each step leaves two entries, one for prepare and one for start, so 50000 steps make 100000.
    EXPECT_EQ(trail.size(), 2u * kTasks);
}

TEST(TaskFlow, AsynchronousTaskAdvancesOnceEvenWhenCompletedTwice) {
    std::vector<std::string> trail;
    TaskFlow flow("async");
    auto a = std::make_shared<Step>("a", trail, false);
    auto b = std::make_shared<Step>("b", trail, false);
    flow.push(a);
    flow.push(b);
    Counter done;
    flow.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    flow.start();
    // The step did not complete itself, so start() has returned with a still running.
    EXPECT_EQ(flow.runningTask(), a.get());
    EXPECT_EQ(a->root(), &flow);
    a->complete();
    // By now b is the current step. If this second completion counted, the flow would move past b
    // and finish.
    a->complete();
    EXPECT_EQ(flow.runningTask(), b.get());
    EXPECT_EQ(done.n, 0);
    // A task pushed while the flow runs is run too.
    auto c = std::make_shared<Step>("c", trail, false);
    // Until this push b was the last step. The flow has to look at its list again when b
    // completes; with a length noted at the start it would send COMPLETE here and never run c.
    flow.push(c);
    b->complete();
    EXPECT_EQ(flow.runningTask(), c.get());
    c->complete();
    EXPECT_EQ(done.n, 1);
    EXPECT_EQ(std::count(trail.begin(), trail.end(), "start b"), 1);
}

TEST(TaskFlow, NestedFlowSharesRootAndRunningTaskFallsBack) {
    std::vector<std::string> trail;
    TaskFlow a("A");
    auto t1 = std::make_shared<Step>("T1", trail, true);
    auto b = std::make_shared<TaskFlow>("B");
    auto t2 = std::make_shared<Step>("T2", trail, false);
    auto t3 = std::make_shared<Step>("T3", trail, false);
    b->push(t2);
    b->push(t3);
    a.push(t1);
    a.push(b);
    // The cast further down asks for exactly std::string. A bare literal would be stored in the
    // std::any as const char* and the cast would throw.
    a.context = std::string("shared");

    // Observe the root's running task just before B completes.
    Task* runningWhenBCompletes = reinterpret_cast<Task*>(1);
    // The starting value 1 is neither null nor a real task, so the later check also proves that
    // this listener ran. With priority -1 it is heard before A moves on: T3 is finished, and
    // runningTask() has dropped back to B itself.
    b->addEventListener(Event::COMPLETE,
                        Listener([&](const Event&) { runningWhenBCompletes = a.runningTask(); }), nullptr,
                        -1);
    Counter done;
    a.addEventListener(Event::COMPLETE, done.listener);

    engine::LogCapture log;
    a.start();
    // T1 completed inside start(), then B started and stopped at T2. runningTask() follows the
    // nesting down to the innermost step, so it gives T2 and not B.
    EXPECT_EQ(a.runningTask(), t2.get());
    // root() climbs to the outermost flow, not to B, which holds T2 directly. That is how nested
    // steps reach the shared context.
    EXPECT_EQ(t2->root(), &a);
    EXPECT_EQ(b->root(), &a);
    EXPECT_EQ(std::any_cast<std::string>(t2->root()->context), "shared");
    t2->complete();
    EXPECT_EQ(a.runningTask(), t3.get());
    t3->complete();
    EXPECT_EQ(runningWhenBCompletes, b.get());
    EXPECT_EQ(a.runningTask(), nullptr);
    EXPECT_EQ(done.n, 1);
    // Nested steps print the root's name.
    EXPECT_TRUE(log.contains("=> A start:  T2"));
    EXPECT_TRUE(log.contains("=> A start:  B"));
}

TEST(TaskFlow, NestedSynchronousFlowRunsWithinStartAndRunningTaskFallsBack) {
    // A = [T1, B = [T2, T3], T4], every step completing inside its own start().
    std::vector<std::string> trail;
    TaskFlow a("A");
    auto b = std::make_shared<TaskFlow>("B");
    std::vector<std::string> running;
    // Notes what the outer flow calls its running task at the moment a step starts, with a fixed
    // text where there is none.
    auto note = [&](Step&) { running.push_back(a.runningTask() ? a.runningTask()->name() : "<none>"); };
    std::vector<std::shared_ptr<Step>> steps;
    for (const char* n : {"T1", "T2", "T3", "T4"}) {
        steps.push_back(std::make_shared<Step>(n, trail, true));
        steps.back()->onStart = note;
    }
    a.push(steps[0]);
    b->push(steps[1]);
    b->push(steps[2]);
    a.push(b);
    a.push(steps[3]);
    b->addEventListener(Event::COMPLETE, Listener([&](const Event&) {
                            running.push_back("B done while " + a.runningTask()->name());
                        }),
                        nullptr, -1);
    Counter done;
    a.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    a.start();
    EXPECT_EQ(done.n, 1);
    // Four entries come from the steps' hooks and one from the listener on B. Its place between T3
    // and T4 shows that B completes before A starts the next step.
    EXPECT_EQ(running, (std::vector<std::string>{"T1", "T2", "T3", "B done while B", "T4"}));
    EXPECT_EQ(a.runningTask(), nullptr);
    EXPECT_EQ(steps[2]->root(), &a);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"=> A start:  T1", "=> A start:  B", "=> A start:  T2",
                                                     "=> A start:  T3", "=> A start:  T4"}));
}

TEST(TaskFlow, NestedFlowFillsItsTasksInPrepareFromTheSharedContext) {
    struct Filler : TaskFlow {
        Filler(std::vector<std::string>& trail) : TaskFlow("fill"), trail(trail) {}
        void prepare() override {
            // root() must already lead to the outer flow when prepare() runs, or the context could
            // not be read. The value 2 gives the steps p0 and p1, pushed before the flow starts on
            // its list.
            int n = std::any_cast<int>(root()->context);
            for (int i = 0; i < n; ++i) push(std::make_shared<Step>("p" + std::to_string(i), trail, true));
        }
        std::vector<std::string>& trail;
    };
    std::vector<std::string> trail;
    TaskFlow outer("outer");
    outer.context = 2;
    outer.push(std::make_shared<Filler>(trail));
    Counter done;
    outer.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    outer.start();
    EXPECT_EQ(done.n, 1);
    EXPECT_EQ(trail, (std::vector<std::string>{"prepare p0", "start p0", "prepare p1", "start p1"}));
}

TEST(TaskFlow, StopStopsTheCurrentTaskAndTheFlowStaysPut) {
    std::vector<std::string> trail;
    TaskFlow flow("f");
    auto a = std::make_shared<Step>("a", trail, false);
    flow.push(a);
    flow.push(std::make_shared<Step>("b", trail, false));
    Counter done;
    flow.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    flow.start();
    flow.stop();
    EXPECT_EQ(trail.back(), "stop a");
    a->complete();  // no longer followed
    EXPECT_EQ(done.n, 0);
    // Positions count from 1, so this is still a. The completion after stop() did not move the
    // flow on to b at 2.
    EXPECT_EQ(flow.currentIndex(), 1u);
    EXPECT_EQ(trail.back(), "stop a");
    // Starting again begins at the first task.
    flow.start();
    EXPECT_EQ(flow.runningTask(), a.get());
}

TEST(TaskFlow, FindInsertAndNames) {
    std::vector<std::string> trail;
    TaskFlow flow;
    EXPECT_EQ(flow.name(), "");
    EXPECT_EQ(Task().name(), "<unknow task>");
    auto x1 = std::make_shared<Step>("x", trail, true);
    auto x2 = std::make_shared<Step>("x", trail, true);
    auto y = std::make_shared<Step>("y", trail, true);
    flow.push(x1);
    flow.push(x2);
    // y goes in front of the first x, which gives the order y, x1, x2 at positions 1, 2 and 3.
    flow.insert(1, y);
    EXPECT_EQ(flow.count(), 3u);
    EXPECT_FALSE(flow.find("none").has_value());
    auto found = flow.find("x");
    ASSERT_TRUE(found);
    // Two steps are named "x"; find() returns the one nearest the front, x1 at 2.
    EXPECT_EQ(found->first, 2u);
    EXPECT_EQ(found->second, x1);
    EXPECT_EQ(flow.find("y")->first, 1u);
    // Three steps take positions 1 to 3. 5 lies beyond even the place behind the last step, and 0
    // lies before the first.
    EXPECT_THROW(flow.insert(5, y), korin::AssertionError);
    EXPECT_THROW(flow.insert(0, y), korin::AssertionError);
    engine::LogCapture log;
    flow.start();
    // The flow's name is empty, which leaves two spaces between the arrow and "start".
    EXPECT_EQ(log.lines().front(), "=>  start:  y");
}

}  // namespace

namespace {

// Started again while its second task runs: that task is stopped, the flow begins at the
// first task again, and a late completion of the old run moves nothing.
TEST(TaskFlow, StartingARunningFlowAgainBeginsAtTheFirstTask) {
    std::vector<std::string> trail;
    TaskFlow flow("restart");
    auto a = std::make_shared<Step>("a", trail, false);
    auto b = std::make_shared<Step>("b", trail, false);
    flow.push(a);
    flow.push(b);
    Counter done;
    flow.addEventListener(Event::COMPLETE, done.listener);
    engine::LogCapture log;
    flow.start();
    a->complete();
    ASSERT_EQ(flow.runningTask(), b.get());
    flow.start();
    EXPECT_EQ(flow.runningTask(), a.get());
    EXPECT_NE(std::find(trail.begin(), trail.end(), "stop b"), trail.end());
    // The same b object will be used again in the new run. Its completion has to be ignored now,
    // while a is current, yet count once b has been started a second time.
    b->complete();  // the old run's b
    EXPECT_EQ(flow.runningTask(), a.get());
    a->complete();
    EXPECT_EQ(flow.runningTask(), b.get());
    b->complete();
    // The first run was cut off at b and sent no COMPLETE, so the one counted here belongs to the
    // second run.
    EXPECT_EQ(done.n, 1);
}

}  // namespace
