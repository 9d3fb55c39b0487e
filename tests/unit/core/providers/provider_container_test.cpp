/*
 * Tests ProviderContainer. Values are built lazily and cached, watch subscribes while read does
 * not, and a change disposes dependants, which rebuild on next use. Other tests cover listeners
 * and invalidate, autoDispose entries dropped only on an event-loop pass, cycle detection and
 * stored factory errors. Stream, future and ChangeNotifier providers are also tested, as is a
 * nested event loop inside a change. Providers are declared once at namespace scope and report to
 * the global Log g, which the fixture resets. Each test therefore builds its own container and
 * reads counts only from g.
 */
#include "core/providers/provider_container.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <chrono>

using namespace vantrel;
using namespace std::chrono_literals;

namespace {

// Counters the factories below report to, reset by the fixture.
struct Log {
    int builds = 0;
    QStringList events;
};
// Shared by every factory in this file; ProviderContainerTest::SetUp replaces it with a fresh Log
// before each test.
Log g;

// Its initial value is 1, so doubled starts at 2 and plusOne at 3.
VANTREL_PROVIDER(StateProvider<int>, counterState, Lifetime::kept, [](Ref&) { return 1; });

VANTREL_PROVIDER(Provider<int>, doubled, Lifetime::kept, [](Ref& ref) {
    ++g.builds;
    g.events << QStringLiteral("build doubled");
    // Records disposal so tests can check that it comes before, or instead of, a rebuild.
    ref.onDispose([] { g.events << QStringLiteral("dispose doubled"); });
    return ref.watch(counterState) * 2;
});

VANTREL_PROVIDER(Provider<int>, plusOne, Lifetime::kept, [](Ref& ref) {
    g.events << QStringLiteral("build plusOne");
    return ref.watch(doubled) + 1;
});

VANTREL_PROVIDER(Provider<int>, readsOnce, Lifetime::kept, [](Ref& ref) {
    ++g.builds;
    // Uses read, not watch, so a later change of counterState leaves the cached 10 in place.
    return ref.read(counterState) * 10;
});

VANTREL_PROVIDER(StateProvider<int>, autoState, Lifetime::autoDispose, [](Ref&) {
    ++g.builds;
    return 0;
});

VANTREL_PROVIDER(StateProvider<int>, trigger, Lifetime::kept, [](Ref&) { return 0; });

// Rebuilt whenever trigger changes; keeps watching autoState across its rebuilds.
VANTREL_PROVIDER(Provider<int>, autoStateReader, Lifetime::autoDispose, [](Ref& ref) {
    ref.watch(trigger);
    return ref.watch(autoState);
});

VANTREL_PROVIDER(Provider<int>, autoPlain, Lifetime::autoDispose, [](Ref& ref) {
    ++g.builds;
    ref.onDispose([] { g.events << QStringLiteral("dispose autoPlain"); });
    return 7;
});

VANTREL_PROVIDER(Provider<int>, keptPlain, Lifetime::kept, [](Ref& ref) {
    ++g.builds;
    return 8;
});

// Declared ahead so cycleA's factory can name cycleB, closing the loop A → B → A.
extern const Provider<int> cycleB;
VANTREL_PROVIDER(Provider<int>, cycleA, Lifetime::kept, [](Ref& ref) { return ref.watch(cycleB); });
VANTREL_PROVIDER(Provider<int>, cycleB, Lifetime::kept, [](Ref& ref) { return ref.watch(cycleA); });

VANTREL_PROVIDER(Provider<int>, throwsOnce, Lifetime::kept, [](Ref&) {
    // Only the first build throws; after invalidate the second build returns 5.
    if (++g.builds == 1) throw std::runtime_error("first build fails");
    return 5;
});

}  // namespace

class ProviderContainerTest : public ::testing::Test {
protected:
    void SetUp() override { g = Log{}; }
};

TEST_F(ProviderContainerTest, valueIsBuiltOnFirstUseAndCached) {
    ProviderContainer c;
    EXPECT_FALSE(c.exists(doubled));
    EXPECT_EQ(g.builds, 0);
    EXPECT_EQ(c.read(doubled), 2);
    EXPECT_EQ(c.read(doubled), 2);
    EXPECT_EQ(g.builds, 1);
    EXPECT_TRUE(c.exists(doubled));
}

TEST_F(ProviderContainerTest, changeOfWatchedProviderDisposesAndRebuildsDependantsTransitively) {
    ProviderContainer c;
    EXPECT_EQ(c.read(plusOne), 3);
    g.events.clear();

    // Going from 1 to 5 disposes doubled at once, while plusOne rebuilds only when read: 5 * 2 + 1
    // = 11.
    c.set(counterState, 5);
    // The old value of the dependant is disposed at once; rebuilding waits for the next use.
    EXPECT_EQ(g.events, QStringList{QStringLiteral("dispose doubled")});
    EXPECT_EQ(c.read(plusOne), 11);
    EXPECT_EQ(c.read(doubled), 10);
    EXPECT_EQ(g.builds, 2);
}

TEST_F(ProviderContainerTest, readDoesNotSubscribe) {
    ProviderContainer c;
    EXPECT_EQ(c.read(readsOnce), 10);
    c.set(counterState, 3);
    // Still 10, the value built from counterState 1, because the provider never subscribed.
    EXPECT_EQ(c.read(readsOnce), 10);
    EXPECT_EQ(g.builds, 1);
}

TEST_F(ProviderContainerTest, listenersReceiveEveryChangeOfTheValueTheyListenTo) {
    ProviderContainer c;
    QList<int> seen;
    // With the third argument true the listener gets the current value 3 first; then set 2 gives 2
    // * 2 + 1 = 5 and the update to 3 gives 7.
    auto sub = c.listen<int>(
        plusOne, [&](const int& v) { seen << v; }, true);
    c.set(counterState, 2);
    c.update(counterState, [](int v) { return v + 1; });
    EXPECT_EQ(seen, (QList<int>{3, 5, 7}));

    sub.cancel();
    c.set(counterState, 10);
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(ProviderContainerTest, invalidateDropsTheCacheAndListenersSeeTheRebuiltValue) {
    ProviderContainer c;
    QList<int> seen;
    auto sub = c.listen<int>(doubled, [&](const int& v) { seen << v; });
    g.events.clear();
    // Invalidating a provider that has a listener rebuilds it at once, disposal first.
    c.invalidate(doubled);
    EXPECT_EQ(g.events,
              (QStringList{QStringLiteral("dispose doubled"), QStringLiteral("build doubled")}));
    // A single 2: the listener received no initial value and gets only the rebuilt one.
    EXPECT_EQ(seen, QList<int>{2});
    EXPECT_EQ(g.builds, 2);
}

TEST_F(ProviderContainerTest, invalidatingAStateProviderRestoresItsInitialValue) {
    ProviderContainer c;
    c.set(counterState, 9);
    EXPECT_EQ(c.read(doubled), 18);
    // The state goes back to its factory value 1, and doubled recomputes to 2.
    c.invalidate(counterState);
    EXPECT_EQ(c.read(counterState), 1);
    EXPECT_EQ(c.read(doubled), 2);
}

TEST_F(ProviderContainerTest, autoDisposedProviderIsDroppedWhenItsLastListenerGoes) {
    ProviderContainer c;
    auto first = c.listen<int>(autoPlain, [](const int&) {});
    auto second = c.listen<int>(autoPlain, [](const int&) {});
    first.cancel();
    // The second listener still holds it, so it survives the event-loop pass.
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.exists(autoPlain));
    second.cancel();
    // Dropped once control is back in the event loop, not under the caller's feet.
    EXPECT_TRUE(c.exists(autoPlain));
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(autoPlain));
    EXPECT_EQ(g.events, QStringList{QStringLiteral("dispose autoPlain")});

    auto again = c.listen<int>(autoPlain, [](const int&) {});
    // Two builds: the first listen and this one after the entry was dropped.
    EXPECT_EQ(g.builds, 2);  // built afresh on next use
}

TEST_F(ProviderContainerTest, autoDisposedProviderReadWithoutListenerDoesNotStay) {
    ProviderContainer c;
    // A read alone does not keep an autoDispose entry; it goes on the next event-loop pass, while
    // a kept one stays.
    EXPECT_EQ(c.read(autoPlain), 7);
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(autoPlain));
    EXPECT_EQ(c.read(keptPlain), 8);
    EXPECT_TRUE(c.exists(keptPlain));
}

TEST_F(ProviderContainerTest, autoDisposedStateSurvivesWhileItsWatcherIsRebuilt) {
    ProviderContainer c;
    QList<int> seen;
    auto sub = c.listen<int>(autoStateReader, [&](const int& v) { seen << v; });
    c.set(autoState, 42);
    // The watcher is rebuilt for another reason; the state it watches must not be reset.
    c.set(trigger, 1);
    // The first 42 comes from setting autoState and the second from the rebuild caused by trigger,
    // so a listener is notified on its provider's rebuild even when the value is unchanged. The
    // initial 0 is not seen, because the listener was not asked for the current value.
    EXPECT_EQ(seen, (QList<int>{42, 42}));
    EXPECT_EQ(c.read(autoState), 42);
    // One build means the state was kept across its watcher's rebuild, not recreated with 0.
    EXPECT_EQ(g.builds, 1);

    sub.cancel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(autoStateReader));
    // With its only watcher gone, the autoDispose state is dropped in the same event-loop pass.
    EXPECT_FALSE(c.exists(autoState));  // its only watcher went away
}

TEST_F(ProviderContainerTest, circularDependencyIsReportedNotLooped) {
    ProviderContainer c;
    // The cycle surfaces as std::logic_error instead of unbounded recursion.
    EXPECT_THROW(c.read(cycleA), std::logic_error);
}

TEST_F(ProviderContainerTest, factoryErrorIsTheProvidersStateUntilItIsRebuilt) {
    ProviderContainer c;
    EXPECT_THROW(c.read(throwsOnce), std::runtime_error);
    // The second read rethrows the stored error without calling the factory again, so builds stays
    // 1.
    EXPECT_THROW(c.read(throwsOnce), std::runtime_error);
    EXPECT_EQ(g.builds, 1);
    c.invalidate(throwsOnce);
    EXPECT_EQ(c.read(throwsOnce), 5);
}

// ---- stream and future providers ---------------------------------------------------------

namespace {

// Set by the stream test before the provider is first built, since the factory dereferences it.
StreamController<int>* g_controller = nullptr;

VANTREL_PROVIDER(StreamProvider<int>, numbersStream, Lifetime::autoDispose,
                 [](Ref&) { return g_controller->stream(); });

VANTREL_PROVIDER(Provider<int>, latestNumber, Lifetime::autoDispose, [](Ref& ref) {
    ++g.builds;
    // valueOrNull is empty while loading or after an error, so the value is then -1.
    return ref.watch(numbersStream).valueOrNull().value_or(-1);
});

// The 5 ms sleep makes the result arrive through the event loop, after the listener has seen the
// loading state.
QCoro::Task<int> slowAnswer(bool fail) {
    co_await QCoro::sleepFor(5ms);
    if (fail) throw std::runtime_error("no answer");
    co_return 42;
}

VANTREL_PROVIDER(StateProvider<bool>, futureShouldFail, Lifetime::kept, [](Ref&) { return false; });
VANTREL_PROVIDER(FutureProvider<int>, answerFuture, Lifetime::autoDispose,
                 [](Ref& ref) { return slowAnswer(ref.watch(futureShouldFail)); });

// Polls up to 200 times at 5 ms each, about one second, running the event loop through
// QCoro::waitFor. It returns quietly on timeout so that the caller's ASSERT reports the failure.
void waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        QCoro::waitFor(QCoro::sleepFor(5ms));
    }
}

}  // namespace

TEST_F(ProviderContainerTest, streamProviderGoesFromLoadingToEachEventAndRebuildsWatchers) {
    StreamController<int> controller;
    g_controller = &controller;
    ProviderContainer c;
    QList<int> seen;
    // The listener sees -1 at first, because the stream has not yet emitted.
    auto sub = c.listen<int>(
        latestNumber, [&](const int& v) { seen << v; }, true);
    controller.add(1);
    controller.add(2);
    controller.addError(std::make_exception_ptr(std::runtime_error("broken")));
    // -1 while loading, then 1 and 2 from the events, then -1 again once the error leaves no
    // value.
    EXPECT_EQ(seen, (QList<int>{-1, 1, 2, -1}));
    auto value = c.read(numbersStream);
    EXPECT_TRUE(value.hasError());
    EXPECT_EQ(value.errorText(), QStringLiteral("broken"));

    sub.cancel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(numbersStream));
    // Dropping the provider also ended its subscription to the controller's stream.
    EXPECT_FALSE(controller.hasListener());  // the subscription ended with the provider
    g_controller = nullptr;
}

TEST_F(ProviderContainerTest, futureProviderDeliversDataOrErrorAfterLoading) {
    ProviderContainer c;
    QList<AsyncValue<int>> seen;
    auto sub = c.listen<AsyncValue<int>>(
        answerFuture, [&](const AsyncValue<int>& v) { seen << v; }, true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].isLoading());
    waitUntil([&] { return seen.size() == 2; });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].value(), 42);

    // Changing the watched flag rebuilds the future: seen[2] is the new loading state and seen[3]
    // the error from slowAnswer(true).
    c.set(futureShouldFail, true);  // rebuilt: loading again, then the error
    waitUntil([&] { return seen.size() == 4; });
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[2].isLoading());
    EXPECT_TRUE(seen[3].hasError());
    EXPECT_EQ(seen[3].errorText(), QStringLiteral("no answer"));
}

TEST_F(ProviderContainerTest, futureFinishingAfterDisposalIsIgnored) {
    ProviderContainer c;
    {
        // The subscription is destroyed at the end of the block, leaving the provider with no
        // listener.
        auto sub = c.listen<AsyncValue<int>>(answerFuture, [](const AsyncValue<int>&) {});
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(answerFuture));
    // 20 ms exceeds the 5 ms sleep, so the future completes after disposal; its result must not
    // recreate the entry.
    QCoro::waitFor(QCoro::sleepFor(20ms));
    EXPECT_FALSE(c.exists(answerFuture));
}

// ---- change notifiers -----------------------------------------------------------------

namespace {

// A notifier whose increment raises count and then tells listeners, with no new object made.
class Counter : public ChangeNotifier {
public:
    void increment() {
        ++count;
        notifyListeners();
    }
    int count = 0;
};

VANTREL_PROVIDER(ChangeNotifierProvider<Counter>, counterNotifier, Lifetime::autoDispose,
                 [](Ref&) { return std::make_shared<Counter>(); });

VANTREL_PROVIDER(Provider<int>, counterCount, Lifetime::autoDispose,
                 [](Ref& ref) { return ref.watch(counterNotifier)->count; });

}  // namespace

TEST_F(ProviderContainerTest, changeNotifierRebuildsWatchersOnEachNotification) {
    ProviderContainer c;
    QList<int> seen;
    auto sub = c.listen<int>(
        counterCount, [&](const int& v) { seen << v; }, true);
    // The container hands out the shared pointer to the same Counter that counterCount watches.
    auto counter = c.read(counterNotifier);
    counter->increment();
    counter->increment();
    // 0 from the initial value, then 1 and 2 as each notification rebuilds counterCount.
    EXPECT_EQ(seen, (QList<int>{0, 1, 2}));
    EXPECT_EQ(c.read(counterNotifier), counter);  // the same object throughout

    sub.cancel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(counterNotifier));
    // The container let go of it; only our own reference keeps it alive.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.use_count(), 1);
}

// A listener that runs a nested event loop (a dialog, a blocking wait) while a change is under
// way: entries waiting to be disposed stay until the change has ended, since the change may
// still walk them; then they go.
TEST_F(ProviderContainerTest, aNestedEventLoopInsideAChangeDisposesNothingUntilTheChangeEnds) {
    ProviderContainer c;
    // Making it schedules a disposal check, which is pending when the change starts.
    auto heldDuringChange =
        std::make_unique<Subscription>(c.listen<int>(autoPlain, [](const int&) {}));
    bool existedAfterNestedLoop = false;
    // When trigger becomes 1, this listener releases the autoPlain subscription and then spins a
    // 30 ms nested event loop inside the change.
    auto watcher = c.listen<int>(trigger, [&](const int& value) {
        if (value != 1) return;
        heldDuringChange.reset();  // autoPlain now waits to be disposed
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        existedAfterNestedLoop = c.exists(autoPlain);
    });
    c.set(trigger, 1);
    // The nested loop ran event processing, yet the pending disposal waited because the change was
    // still under way.
    EXPECT_TRUE(existedAfterNestedLoop);
    QCoreApplication::processEvents();
    // Once the change has ended, the next event-loop pass drops the entry.
    EXPECT_FALSE(c.exists(autoPlain));
}
