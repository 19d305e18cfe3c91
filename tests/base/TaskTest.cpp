/*
 * Exercises coroutine tasks both stepped by hand and driven by a TaskRunner: waits, child tasks,
 * results, exceptions and stopping. The small coroutines at the top write to a shared trace, and
 * the tests compare that trace with the expected order of events. A runner moves a task on when
 * Step() is called in a later frame than its last run, so those tests alternate NextFrame() on the
 * clock with Step(). A task stepped by hand goes past NextFrame() without any clock.
 */
#include "base/TaskRunner.h"

#include "testbed/support/LogCapture.h"
#include "testbed/support/ManualClock.h"

#include <gmock/gmock.h>
#include <memory>
#include <stdexcept>

namespace qel {
namespace {

using testing::ElementsAre;

/// Appends to a shared list, so that what a coroutine did can be read after it is gone.
using Trace = std::shared_ptr<std::vector<std::string>>;

/// Notes its own destruction: a stopped task must run its locals' destructors.
struct Sentinel {
    Trace Log;
    ~Sentinel() { Log->push_back("destroyed"); }
};

// Parameters are taken by value because a coroutine outlives the call that made it; the trace is
// then kept alive by the coroutine's own copy. The sentinel is a local, so "destroyed" appears
// both when the body ends and when it is stopped while waiting. With a count of 0 it has no wait
// at all.
Task<> Frames(Trace trace, int count)
{
    const Sentinel sentinel{trace};
    for (int i = 0; i < count; ++i) {
        trace->push_back(fmt::format("frame {}", i));
        co_await NextFrame();
    }
    trace->push_back("end");
}

// Has no wait, so a parent that awaits it can carry on within the same step.
Task<int> Child(Trace trace)
{
    trace->push_back("child");
    co_return 7;
}

Task<> Parent(Trace trace)
{
    const int value = co_await Child(trace);
    trace->push_back(fmt::format("parent got {}", value));
    co_await NextFrame();
    trace->push_back("parent end");
}

Task<> Throws()
{
    co_await NextFrame();
    throw std::runtime_error("broken");
}

// Expects the exception out of the co_await expression itself, one step after the child's wait
// began.
Task<> CatchesChild(Trace trace)
{
    try {
        co_await Throws();
    } catch (const std::exception& error) {
        trace->push_back(error.what());
    }
}

TEST(Task, RunsToItsFirstWaitWhenStartedAndThenOnceAFrame)
{
    testbed::ManualClock clock;
    auto trace = std::make_shared<std::vector<std::string>>();
    TaskRunner runner;
    // Start() runs the body up to its first wait before it returns, which is why "frame 0" is
    // there without a Step().
    const TaskHandle handle = runner.Start(Frames(trace, 2));
    EXPECT_THAT(*trace, ElementsAre("frame 0"));

    runner.Step(); // Same frame as the start: nothing more.
    EXPECT_EQ(trace->size(), 1u);
    clock.NextFrame();
    runner.Step();
    clock.NextFrame();
    runner.Step();
    EXPECT_THAT(*trace, ElementsAre("frame 0", "frame 1", "end", "destroyed"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(runner.IsIdle());
}

TEST(Task, CanBeOverBeforeItsHandleIsStored)
{
    auto trace = std::make_shared<std::vector<std::string>>();
    TaskRunner runner;
    // No frames means no wait: the body has ended, and its locals are gone, by the time Start()
    // returns.
    TaskHandle handle = runner.Start(Frames(trace, 0));
    EXPECT_THAT(*trace, ElementsAre("end", "destroyed"));
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop(); // Harmless once over.
}

TEST(Task, AwaitsAChildWithoutLosingAFrame)
{
    auto trace = std::make_shared<std::vector<std::string>>();
    Task<> task = Parent(trace);
    // One step passes through the child, takes its 7 and stops at the parent's own wait. True
    // means there is more to do; the next step ends the body and gives false.
    EXPECT_TRUE(task.Step());
    EXPECT_THAT(*trace, ElementsAre("child", "parent got 7"));
    EXPECT_FALSE(task.Step());
    EXPECT_THAT(*trace, ElementsAre("child", "parent got 7", "parent end"));
}

TEST(Task, PassesAChildsExceptionToItsParent)
{
    auto trace = std::make_shared<std::vector<std::string>>();
    Task<> task = CatchesChild(trace);
    task.Step();
    EXPECT_FALSE(task.Step());
    EXPECT_THAT(*trace, ElementsAre("broken"));

    Task<> uncaught = Throws();
    uncaught.Step();
    // With no parent to catch it, the exception comes out of the Step() that resumed the body.
    EXPECT_THROW(uncaught.Step(), std::runtime_error);
}

TEST(Task, StoppingRunsTheDestructorsOfItsLocals)
{
    auto trace = std::make_shared<std::vector<std::string>>();
    TaskRunner runner;
    TaskHandle handle = runner.Start(Frames(trace, 5));
    // The task is waiting inside its loop, so its frame can be destroyed on the spot and the
    // sentinel speaks without "end" being reached.
    handle.Stop();
    EXPECT_THAT(*trace, ElementsAre("frame 0", "destroyed"));
    EXPECT_FALSE(handle.IsRunning());
}

// The handle comes through a shared pointer because it does not exist until Start() has returned.
// The first wait makes sure that it is filled in before the body uses it.
Task<> StopsItself(Trace trace, std::shared_ptr<TaskHandle> self)
{
    const Sentinel sentinel{trace};
    co_await NextFrame();
    trace->push_back("stopping");
    // The body is running here, and a coroutine may be destroyed only while suspended, so the stop
    // has to wait for the next suspension.
    self->Stop();
    co_await NextFrame(); // Takes effect here: nothing after it runs.
    trace->push_back("after stop");
}

TEST(Task, CanBeStoppedFromInside)
{
    testbed::ManualClock clock;
    auto trace = std::make_shared<std::vector<std::string>>();
    auto self = std::make_shared<TaskHandle>();
    TaskRunner runner;
    *self = runner.Start(StopsItself(trace, self));
    clock.NextFrame();
    runner.Step();
    clock.NextFrame();
    runner.Step();
    EXPECT_THAT(*trace, ElementsAre("stopping", "destroyed"));
    EXPECT_TRUE(runner.IsIdle());
}

// Destroys the runner from within the runner's own Step(). The shared pointer held by the
// coroutine keeps the outer owner valid while its contents are reset.
Task<> KillsItsRunner(Trace trace, std::shared_ptr<std::unique_ptr<TaskRunner>> runner)
{
    const Sentinel sentinel{trace};
    co_await NextFrame();
    trace->push_back("killing the runner");
    runner->reset();
    co_await NextFrame();
    trace->push_back("after the runner died");
}

TEST(Task, DiesWithAnOwnerThatDiesUnderIt)
{
    testbed::ManualClock clock;
    auto trace = std::make_shared<std::vector<std::string>>();
    auto runner = std::make_shared<std::unique_ptr<TaskRunner>>(std::make_unique<TaskRunner>());
    // A plain reference, since the unique pointer is emptied during Step(). It dangles from then
    // on and must not be used after that call.
    TaskRunner& borrowed = **runner;
    borrowed.Start(KillsItsRunner(trace, runner));
    borrowed.Start(Frames(trace, 3)); // A sibling that is stopped with it.
    clock.NextFrame();
    borrowed.Step();
    EXPECT_FALSE(*runner);
    // "frame 0" dates from the sibling's start. The two "destroyed" are one sentinel each, the
    // sibling's and the killer's, and neither task gets any further.
    EXPECT_THAT(*trace, ElementsAre("frame 0", "killing the runner", "destroyed", "destroyed"));
}

TEST(Task, TimedWaitsFollowTheirClock)
{
    testbed::ManualClock clock;
    const auto sleeper = []() -> Task<> { co_await WaitSeconds(1); };
    Task<> task = sleeper();
    EXPECT_TRUE(task.Step());
    // Worked through: the half second counts as about 0.333, then 0.3 and 0.3 make 0.933, short of
    // 1. The last 0.1 brings it to 1.033 and the wait is over.
    clock.NextFrame(0.5f); // Game time moves by at most a third of a second a frame.
    clock.NextFrame(0.3f);
    clock.NextFrame(0.3f);
    EXPECT_TRUE(task.Step());
    clock.NextFrame(0.1f);
    EXPECT_FALSE(task.Step());

    Task<> skipped = sleeper();
    skipped.RunToEnd(); // Skips the wait altogether.
    EXPECT_TRUE(skipped.IsDone());
}

TEST(Task, WaitUntilGivesUpAfterItsRealTime)
{
    testbed::ManualClock clock;
    bool ready = false;
    Task<bool> never = WaitUntil([] { return false; }, 2);
    Task<bool> soon = WaitUntil([&] { return ready; }, 2);
    never.Step();
    soon.Step();
    ready = true;
    // A single frame of 2.5 seconds passes the limit of 2 although game time would count a
    // fraction of it. Both waits end in this step, but `soon` yields true because its condition
    // holds, even with its time used up.
    clock.NextFrame(2.5f);
    EXPECT_FALSE(never.Step());
    EXPECT_FALSE(soon.Step());
    EXPECT_FALSE(never.TakeResult());
    EXPECT_TRUE(soon.TakeResult());
}

TEST(Task, AnExceptionInARunnersTaskIsLoggedAndEndsOnlyThatTask)
{
    testbed::ManualClock clock;
    auto trace = std::make_shared<std::vector<std::string>>();
    const testbed::LogCapture log;
    TaskRunner runner;
    // Started first so that it fails before its sibling gets its turn in the same Step(); "frame
    // 1" shows that the runner went on.
    runner.Start(Throws());
    runner.Start(Frames(trace, 2));
    clock.NextFrame();
    runner.Step();
    EXPECT_THAT(log.Lines(), ElementsAre(testing::HasSubstr("broken")));
    EXPECT_THAT(*trace, ElementsAre("frame 0", "frame 1"));
}

} // namespace
} // namespace qel
