/*
 * Checks how KzTaskFlow runs its tasks one after another, when it completes, and what adding,
 * removing or stopping does while a task runs. StepTask writes its starts and stops into a journal
 * and either completes inside start or waits until the test calls complete(). An instant task thus
 * drives the flow on within the same call, while a slow one hands control back to the test between
 * steps. Positions count from 1, and 0 means before the first task or not found. A flow is itself
 * a task, so flows can nest: completion travels up to the parent and stop travels down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Core/KzTaskFlow.hpp"
#include "src/legacy/Core/KzTaskWrapper.hpp"

namespace {

// Records start and stop in a shared journal; completes inside start when told to.
class StepTask : public KzTask {
public:
    // The journal is held by reference and must outlive the task. With instant set to false the
    // task stays running until someone calls complete().
    StepTask(std::string label, std::vector<std::string>& journal, bool instant = true)
        : label_(std::move(label)), journal_(journal), instant_(instant) {
        set_name(label_);
    }
    void start() override {
        journal_.push_back("start " + label_);
        if (on_start) on_start();
        // Must come last: complete() starts the next task before it returns. on_start runs ahead
        // of it, while this task is still the current one.
        if (instant_) complete();
    }
    void stop() override { journal_.push_back("stop " + label_); }
    std::function<void()> on_start;

private:
    std::string label_;
    std::vector<std::string>& journal_;
    bool instant_;
};

struct FlowFixture : ::testing::Test {
    std::vector<std::string> journal;
    std::shared_ptr<KzTaskFlow> flow = std::make_shared<KzTaskFlow>();
    int completions = 0;

    void SetUp() override {
        flow->add_listener(KzTaskEvent::COMPLETE,
                           [this](KzEventDispatcher*, const KzArgs&) { ++completions; });
    }
    // Hands the task back so that a test can complete a slow one by hand or set its on_start.
    std::shared_ptr<StepTask> add(const std::string& label, bool instant = true) {
        auto task = std::make_shared<StepTask>(label, journal, instant);
        flow->add_task(task);
        return task;
    }
};

TEST_F(FlowFixture, EmptyFlowCompletesDuringStart) {
    flow->start();
    EXPECT_EQ(completions, 1);
    // No task was ever entered, so the position is still 0 although the flow has completed.
    EXPECT_EQ(flow->current_index(), 0);
}

TEST_F(FlowFixture, InstantTasksAllRunWithinOneStart) {
    add("a");
    add("b");
    add("c");
    EXPECT_EQ(flow->current_task(), nullptr);
    flow->start();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "start b", "start c"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(flow->current_task(), nullptr);
    // The position stays on the last task after the end, so only current_task() being null tells a
    // finished flow from one running its third task.
    EXPECT_EQ(flow->current_index(), 3);
}

TEST_F(FlowFixture, SlowTasksAdvanceOnlyWhenTheyComplete) {
    auto a = add("a", false);
    auto b = add("b", false);
    flow->start();
    EXPECT_EQ(flow->current_task(), a);
    EXPECT_EQ(flow->current_index(), 1);
    b->complete();  // not running: the flow does not listen to it yet
    EXPECT_EQ(flow->current_task(), a);
    a->complete();
    EXPECT_EQ(flow->current_task(), b);
    a->complete();  // a second completion of a finished task moves nothing
    EXPECT_EQ(flow->current_task(), b);
    b->complete();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "start b"}));
}

TEST_F(FlowFixture, AddNextTaskRunsRightAfterTheRunningTask) {
    auto first = add("1");
    add("2");
    add("3");
    // Runs inside first's start, when first is at position 1. The new task goes to position 2 and
    // pushes the old second and third tasks back by one.
    first->on_start = [&] { first->add_next_task(std::make_shared<StepTask>("next", journal)); };
    flow->start();
    EXPECT_EQ(journal, (std::vector<std::string>{"start 1", "start next", "start 2", "start 3"}));
    EXPECT_EQ(flow->count(), 4);
    EXPECT_EQ(flow->get_task_at(2)->get_name(), "next");
    EXPECT_EQ(flow->get_task_at(2)->get_parent(), flow.get());
    EXPECT_EQ(completions, 1);
}

TEST_F(FlowFixture, StopAbandonsTheRunningTaskForGood) {
    auto a = add("a", false);
    add("b");
    flow->start();
    flow->stop();
    EXPECT_EQ(journal.back(), "stop a");
    // The flow no longer listens to a after stop(), so this late completion neither starts b nor
    // completes the flow. The position stays at 1.
    a->complete();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
    EXPECT_EQ(flow->current_index(), 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(FlowFixture, RemovingAtTheRunningPositionSkipsTheTaskMovingIn) {
    auto a = add("a", false);
    add("b");
    add("c");
    flow->start();
    // Takes a out while it runs: b moves to position 1 and c to 2, but the flow's position stays
    // 1. When a completes, the flow goes on to position 2, which is c, and b is never started.
    flow->remove_task_at(1);
    a->complete();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "start c"}));
    EXPECT_EQ(completions, 1);
}

TEST_F(FlowFixture, PositionsOutsideTheListAreRefused) {
    auto held = add("held");
    auto stranger = std::make_shared<StepTask>("stranger", journal);
    // 0 means not in the list, which is why it can never be a valid position for get_task_at.
    EXPECT_EQ(flow->get_task_index(stranger), 0);
    EXPECT_EQ(flow->get_task_index(held), 1);
    EXPECT_EQ(flow->get_task_at(0), nullptr);
    EXPECT_EQ(flow->get_task_at(2), nullptr);

    engine::LogCapture log;
    // The flow holds one task, so position 3 would leave a gap. The refusal is a log line rather
    // than an assertion.
    flow->add_task_at(stranger, 3);
    EXPECT_TRUE(log.contains("[KzArrayList] Index out of range(index=3)."));
    EXPECT_EQ(flow->count(), 1);
    // Refused by the list, but the flow is its parent all the same.
    EXPECT_EQ(stranger->get_parent(), flow.get());
    // stranger has a flow as its parent but no position in it, which leads to a different
    // assertion from a task without a flow. The inner catch checks the text and rethrows, so that
    // EXPECT_THROW still sees the type.
    EXPECT_THROW(
        {
            try {
                stranger->add_next_task(std::make_shared<KzTask>());
            } catch (const korin::AssertionError& e) {
                EXPECT_STREQ(e.what(), "can't add next task, task not exist!");
                throw;
            }
        },
        korin::AssertionError);
}

TEST(KzTask, AddNextTaskWithoutAFlowAsserts) {
    KzTask lone;
    EXPECT_EQ(lone.get_name(), "Task");
    try {
        lone.add_next_task(std::make_shared<KzTask>());
        FAIL() << "no assertion";
    } catch (const korin::AssertionError& e) {
        EXPECT_STREQ(e.what(), "can't add next task, parent is not task_flow!");
    }
}

// An outer flow of: instant task, inner flow (slow task, instant task), instant task.
TEST(KzTaskFlowNesting, InnerFlowMovesItsParentOnAndSharesTheRoot) {
    std::vector<std::string> journal;
    auto outer = std::make_shared<KzTaskFlow>();
    auto inner = std::make_shared<KzTaskFlow>();
    auto slow = std::make_shared<StepTask>("inner-slow", journal, false);
    outer->add_task(std::make_shared<StepTask>("outer-1", journal));
    outer->add_task(inner);
    outer->add_task(std::make_shared<StepTask>("outer-3", journal));
    inner->add_task(slow);
    inner->add_task(std::make_shared<StepTask>("inner-2", journal));
    int outer_done = 0;
    int inner_done = 0;
    outer->add_listener(KzTaskEvent::COMPLETE, [&](KzEventDispatcher*, const KzArgs&) { ++outer_done; });
    inner->add_listener(KzTaskEvent::COMPLETE, [&](KzEventDispatcher*, const KzArgs&) { ++inner_done; });

    EXPECT_EQ(slow->get_parent(), inner.get());
    EXPECT_EQ(inner->get_parent(), outer.get());
    EXPECT_EQ(slow->get_root(), outer.get());
    EXPECT_EQ(inner->get_root(), outer.get());
    EXPECT_EQ(outer->get_root(), outer.get());

    outer->start();
    EXPECT_EQ(journal, (std::vector<std::string>{"start outer-1", "start inner-slow"}));
    EXPECT_EQ(outer->current_task(), inner);
    // One call runs the rest: the inner flow starts inner-2, which completes at once and ends the
    // inner flow. That completion moves the outer flow on to outer-3, and the outer flow completes
    // too.
    slow->complete();
    EXPECT_EQ(journal, (std::vector<std::string>{"start outer-1", "start inner-slow", "start inner-2",
                                                 "start outer-3"}));
    EXPECT_EQ(inner_done, 1);
    EXPECT_EQ(outer_done, 1);

    // Stopping the outer flow stops the running inner flow, which stops its task.
    std::vector<std::string> stops;
    auto outer2 = std::make_shared<KzTaskFlow>();
    auto inner2 = std::make_shared<KzTaskFlow>();
    auto slow2 = std::make_shared<StepTask>("deep", stops, false);
    inner2->add_task(slow2);
    outer2->add_task(inner2);
    outer2->start();
    outer2->stop();
    EXPECT_EQ(stops, (std::vector<std::string>{"start deep", "stop deep"}));
}

TEST(KzTaskFlowLifetime, TaskOutlivingItsFlowNeitherCallsNorCrashes) {
    std::vector<std::string> journal;
    auto slow = std::make_shared<StepTask>("slow", journal, false);
    {
        auto flow = std::make_shared<KzTaskFlow>();
        flow->add_task(slow);
        flow->add_task(std::make_shared<StepTask>("after", journal));
        flow->start();
    }
    // The test still holds slow, but the flow died with its last owner at the end of the block. A
    // task therefore does not keep its flow alive, and its parent reads null afterwards.
    EXPECT_EQ(slow->get_parent(), nullptr);
    slow->complete();
    EXPECT_EQ(journal, (std::vector<std::string>{"start slow"}));
}

TEST(KzTaskWrapper, GeneratedTaskCallsTheFunctionThenCompletes) {
    int calls = 0;
    auto flow = std::make_shared<KzTaskFlow>();
    flow->add_task(KzTaskWrapper::generate([&] { ++calls; }));
    // A null function is allowed: the task skips the call and still completes, or done would stay
    // false.
    flow->add_task(KzTaskWrapper::generate(nullptr));
    bool done = false;
    flow->add_listener(KzTaskEvent::COMPLETE, [&](KzEventDispatcher*, const KzArgs&) { done = true; });
    flow->start();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(done);
}

}  // namespace
