/*
 * Covers who hears a signal and when: connection order, subscribers that die or are disconnected,
 * and subscribers that change, destroy or fail the signal in the middle of a call. Listeners
 * derive from Tracked, which is what lets a signal or a Handle notice that they are gone. Most
 * results are gathered in a list of strings, so the order of calls is checked as well as their
 * number.
 */
#include "base/Signal.h"

#include "testbed/support/LogCapture.h"

#include <gmock/gmock.h>
#include <memory>

namespace qel {
namespace {

using testing::ElementsAre;

struct Listener : Tracked {
    std::vector<int> Heard;
    void OnValue(int value) { Heard.push_back(value); }
};

TEST(Signal, CallsInConnectionOrderAndForgetsTheDead)
{
    Signal<int> changed;
    std::vector<std::string> calls;
    auto first = std::make_unique<Listener>();
    Listener second;
    Listener third;
    changed.Connect(first.get(), &Listener::OnValue);
    changed.Connect(second, [&](int value) { calls.push_back(fmt::format("second {}", value)); });
    // Connected without an owner, so nothing but the end of the signal itself ends this
    // subscription here.
    changed.Connect([&](int value) { calls.push_back(fmt::format("forever {}", value)); });
    changed.Connect(&third, &Listener::OnValue);

    changed(1);
    // The signal still has a connection to this listener; the next call has to pass over it
    // without touching the freed object.
    first.reset();
    changed(2);
    changed.Disconnect(second); // Only the one named stops listening.
    changed(3);
    EXPECT_THAT(calls, ElementsAre("second 1", "forever 1", "second 2", "forever 2", "forever 3"));
    EXPECT_THAT(third.Heard, ElementsAre(1, 2, 3));
}

TEST(Signal, SubscribersMayChangeItDuringACall)
{
    Signal<int> changed;
    std::vector<std::string> calls;
    Listener late;
    changed.Connect([&](int value) {
        calls.push_back(fmt::format("first {}", value));
        if (value == 1) {
            // The outer call with 1 is still going on when `late` joins. The nested call with 2
            // reaches it, but when the outer call resumes it must not hand 1 to the newcomer.
            changed.Connect(late, [&](int again) { calls.push_back(fmt::format("late {}", again)); });
            changed(2); // Re-entrant.
        }
    });
    changed(1);
    // The late subscriber hears the call after the one during which it connected.
    EXPECT_THAT(calls, ElementsAre("first 1", "first 2", "late 2"));
}

TEST(Signal, ASubscriberMayDestroyTheSignal)
{
    auto owner = std::make_unique<Signal<>>();
    int calls = 0;
    owner->Connect([&] {
        ++calls;
        // Destroys the signal while its own call is on the stack. The call must then stop without
        // reading the signal again, so the count stays at 1.
        owner.reset();
    });
    owner->Connect([&] { ++calls; }); // Gone with the signal.
    (*owner)();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, AFailingSubscriberIsLoggedAndTheOthersStillHear)
{
    const testbed::LogCapture log;
    Signal<> raised;
    int calls = 0;
    // The exception must not leave raised(), or the second subscriber would miss its turn and the
    // test would end there.
    raised.Connect([] { throw std::runtime_error("out of cheese"); });
    raised.Connect([&] { ++calls; });
    raised();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("out of cheese"), 1);
}

TEST(Handle, ReadsAsNoneOnceItsObjectIsGone)
{
    auto listener = std::make_unique<Listener>();
    const Handle<Listener> handle(*listener);
    EXPECT_EQ(handle.Get(), listener.get());
    listener.reset();
    EXPECT_FALSE(handle);
    // Going through a dead handle throws instead of following a null pointer.
    EXPECT_THROW(handle->OnValue(1), std::logic_error);
}

} // namespace
} // namespace qel
