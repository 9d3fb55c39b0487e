/*
 * Tests Stream and StreamController with values delivered during add and listen, with no event
 * loop. fromValues replays its values on every listen; map turns an exception from the mapper into
 * an error event and goes on; combineLatest emits once both sources have a value and ends when
 * both close. A subscription detaches from its controller when cancelled directly, replaced by an
 * empty one, or cancelled from its own callback.
 */
#include "core/async/stream.h"

#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

using namespace vantrel;

TEST(Stream, eachListenStartsTheSourceAnewAndEnds) {
    auto s = Stream<int>::fromValues({1, 2, 3});
    for (int round = 0; round < 2; ++round) {
        std::vector<int> seen;
        bool done = false;
        // listen takes value, error and done callbacks; all three values and done arrive before
        // listen returns.
        auto sub = s.listen([&](const int& v) { seen.push_back(v); }, {}, [&] { done = true; });
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(done);
    }
}

TEST(Stream, mapTransformsValuesAndTurnsThrowsIntoErrors) {
    StreamController<int> c;
    std::vector<QString> seen;
    int errors = 0;
    auto sub = c.stream()
                   .map([](const int& v) {
                       // The throw for -1 becomes one error event and the stream goes on, so 3
                       // still maps to "6".
                       if (v < 0) throw std::invalid_argument("negative");
                       return QString::number(v * 2);
                   })
                   .listen([&](const QString& v) { seen.push_back(v); },
                           [&](const std::exception_ptr&) { ++errors; });
    c.add(1);
    c.add(-1);
    c.add(3);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("2"), QStringLiteral("6")}));
    EXPECT_EQ(errors, 1);
}

TEST(Stream, combineLatestWaitsForBothThenEmitsOnEither) {
    StreamController<int> a;
    StreamController<QString> b;
    std::vector<QString> seen;
    bool done = false;
    auto sub = combineLatest(a.stream(), b.stream(), [](const int& x, const QString& y) {
                   return y + QString::number(x);
               }).listen([&](const QString& v) { seen.push_back(v); }, {}, [&] { done = true; });
    // Until b has a value nothing is emitted and only a's latest, 2, is kept: b's "x" gives "x2",
    // a's 3 gives "x3", b's "y" gives "y3".
    a.add(1);
    a.add(2);
    EXPECT_TRUE(seen.empty());
    b.add(QStringLiteral("x"));
    a.add(3);
    b.add(QStringLiteral("y"));
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("x2"), QStringLiteral("x3"),
                                          QStringLiteral("y3")}));
    // Done waits until both sources have closed.
    a.close();
    EXPECT_FALSE(done);
    b.close();
    EXPECT_TRUE(done);
}

TEST(Stream, cancelledSubscriptionGetsNothingMoreAndLeavesTheController) {
    StreamController<int> c;
    std::vector<int> first, second;
    auto s1 = c.stream().listen([&](const int& v) { first.push_back(v); });
    auto s2 = c.stream().listen([&](const int& v) { second.push_back(v); });
    c.add(1);
    s1.cancel();
    c.add(2);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, (std::vector<int>{1, 2}));
    // Assigning an empty Subscription drops the last listener, as cancel() would.
    s2 = Subscription();
    EXPECT_FALSE(c.hasListener());
}

// Listening after close calls done at once.
TEST(Stream, listeningToAClosedControllerEndsAtOnce) {
    StreamController<int> c;
    c.close();
    bool done = false;
    auto sub = c.stream().listen([](const int&) {}, {}, [&] { done = true; });
    EXPECT_TRUE(done);
}

TEST(Stream, aListenerMayCancelItselfFromItsOwnCallback) {
    StreamController<int> c;
    std::vector<int> seen;
    auto holder = std::make_shared<Subscription>();
    *holder = c.stream().listen([&seen, holder](const int& v) {
        seen.push_back(v);
        holder->cancel();
    });
    c.add(1);
    c.add(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(c.hasListener());
}
