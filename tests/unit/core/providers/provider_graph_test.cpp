// What every listener receives under the dependency shapes the screens build.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "core/async/stream.h"
#include "core/providers/provider_container.h"

using namespace vantrel;

namespace {

// Counts builds of z and bottom and constructions of GraphCounter; SetUp resets it before each
// case.
int g_builds = 0;
// Points at a StreamController that a case creates on its own stack and clears before returning.
StreamController<int>* g_numbers = nullptr;

VANTREL_PROVIDER(StateProvider<int>, a, Lifetime::kept, [](Ref&) { return 0; });
// The chain a → y → z gives z = (a + 1) * 10, so a = 1 gives 20.
VANTREL_PROVIDER(Provider<int>, y, Lifetime::kept, [](Ref& ref) { return ref.watch(a) + 1; });
VANTREL_PROVIDER(Provider<int>, z, Lifetime::kept, [](Ref& ref) {
    ++g_builds;
    return ref.watch(y) * 10;
});
// Reaches a both directly and through z.
VANTREL_PROVIDER(Provider<int>, x, Lifetime::kept,
                 [](Ref& ref) { return ref.watch(a) + ref.watch(z); });

// A diamond: two sides of a meet again below.
VANTREL_PROVIDER(Provider<int>, left, Lifetime::kept, [](Ref& ref) { return ref.watch(a) + 1; });
// Together with left, a = 1 gives bottom = (1 + 1) + (1 * 2) = 4.
VANTREL_PROVIDER(Provider<int>, right, Lifetime::kept, [](Ref& ref) { return ref.watch(a) * 2; });
// Built once when first listened to; the test checks it is built only once more per change of a,
// though a reaches it through two paths.
VANTREL_PROVIDER(Provider<int>, bottom, Lifetime::kept, [](Ref& ref) {
    ++g_builds;
    return ref.watch(left) + ref.watch(right);
});

// Follows a directly, so a reentrant change of a shows in its value.
VANTREL_PROVIDER(Provider<int>, mirror, Lifetime::kept, [](Ref& ref) { return ref.watch(a); });

// Fails while a is 1.
VANTREL_PROVIDER(Provider<int>, fragile, Lifetime::kept, [](Ref& ref) {
    // Watches a before throwing, so the dependency is kept and a later change of a rebuilds it.
    const int v = ref.watch(a);
    if (v == 1) throw std::runtime_error("a is one");
    return v;
});
VANTREL_PROVIDER(Provider<int>, aboveFragile, Lifetime::kept,
                 [](Ref& ref) { return ref.watch(fragile) + 100; });
VANTREL_PROVIDER(Provider<int>, beside, Lifetime::kept, [](Ref& ref) { return ref.watch(a) * 3; });

class GraphCounter : public ChangeNotifier {
public:
    // Each new object takes the next g_builds value, so serial 1 marks the first object and
    // g_builds counts objects made.
    int serial = ++g_builds;
};
VANTREL_PROVIDER(ChangeNotifierProvider<GraphCounter>, counter, Lifetime::autoDispose,
                 [](Ref&) { return std::make_shared<GraphCounter>(); });

// Watching a makes a change of a rebuild this provider, which subscribes again to g_numbers's
// stream.
VANTREL_PROVIDER(StreamProvider<int>, numbers, Lifetime::kept, [](Ref& ref) {
    ref.watch(a);
    return g_numbers->stream();
});
VANTREL_PROVIDER(Provider<int>, fromNumbers, Lifetime::kept, [](Ref& ref) {
    const int v = ref.watch(numbers).valueOrNull().value_or(-1);
    // The value 13 makes the rebuild that a stream event starts throw.
    if (v == 13) throw std::runtime_error("unlucky");
    return v;
});

/// Listens to p, writing "name=value" or "name!error" for each notification into log.
template <typename V>
Subscription record(ProviderContainer& c, const ValueProvider<V>& p, QStringList& log,
                    std::function<QString(const V&)> show) {
    // name and show are captured by value; log is captured by reference and must outlive the
    // returned subscription.
    const QString name = p.name();
    return c.listen<V>(
        p, [&log, name, show](const V& v) { log << name + QStringLiteral("=") + show(v); }, false,
        [&log, name](const std::exception_ptr& e) {
            // Errors reach this callback as an exception_ptr and are logged as "name!" followed by
            // the text describeException gives.
            log << name + QStringLiteral("!") + describeException(e);
        });
}

QString number(const int& v) {
    return QString::number(v);
}

// One scenario: name becomes the test's name, run drives a fresh container and returns its log,
// and expected is the exact log required.
struct GraphCase {
    const char* name;
    std::function<QStringList(ProviderContainer&)> run;
    QStringList expected;
};

void PrintTo(const GraphCase& c, std::ostream* os) {
    *os << c.name;
}

class ProviderGraphTest : public ::testing::TestWithParam<GraphCase> {
protected:
    void SetUp() override { g_builds = 0; }
};

// Listeners here receive no initial value, since record passes false, so each log shows only the
// changes.
const GraphCase graphCases[] = {
    {"chain",
     [](ProviderContainer& c) {
         QStringList log;
         // a = 1 gives z = 20 and a = 2 gives z = 30; the initial 10 is not logged.
         auto s = record<int>(c, z, log, number);
         c.set(a, 1);
         c.set(a, 2);
         return log;
     },
     {"z=20", "z=30"}},
    {"diamondToldOncePerChange",
     [](ProviderContainer& c) {
         QStringList log;
         auto s = record<int>(c, bottom, log, number);
         c.set(a, 1);
         // builds=2 is the first build plus one rebuild for the change, even though bottom reaches
         // a through both left and right.
         log << QStringLiteral("builds=%1").arg(g_builds);
         return log;
     },
     {"bottom=4", "builds=2"}},
    {"shortcutTellsTheListenerOfARebuiltSideEffect",
     [](ProviderContainer& c) {
         QStringList log;
         auto s1 = record<int>(c, z, log, number);
         // x watches both a and z, yet each listener is told once, with x built from the new z: 1
         // + 20 = 21.
         auto s2 = record<int>(c, x, log, number);
         c.set(a, 1);
         return log;
     },
     {"z=20", "x=21"}},
    {"reentrantListenerLeavesEveryListenerOnTheCurrentValue",
     [](ProviderContainer& c) {
         QStringList log;
         // Sets a to 2 while the change to 1 is still being delivered; the recording listener then
         // sees only the final 2.
         auto first = c.listen<int>(mirror, [&c](const int& v) {
             if (v == 1) c.set(a, 2);
         });
         auto second = record<int>(c, mirror, log, number);
         c.set(a, 1);
         log << QStringLiteral("read=%1").arg(c.read(mirror));
         return log;
     },
     {"mirror=2", "read=2"}},
    {"throwingFactoryBecomesErrorStateAndTheRestGoesOn",
     [](ProviderContainer& c) {
         QStringList log;
         auto s1 = record<int>(c, fragile, log, number);
         auto s2 = record<int>(c, aboveFragile, log, number);
         auto s3 = record<int>(c, beside, log, number);
         // Siblings are told in no particular order; each step's lines are sorted.
         c.set(a, 1);  // must not throw
         log.sort();
         // Reading aboveFragile rethrows the error stored for it instead of running its factory.
         try {
             (void)c.read(aboveFragile);
         } catch (const std::runtime_error& e) {
             log << QStringLiteral("read threw ") + QString::fromUtf8(e.what());
         }
         QStringList firstStep;
         std::swap(log, firstStep);
         // With a = 2, fragile yields 2, aboveFragile 102 and beside 6, each reported as a value
         // again.
         c.set(a, 2);  // recovers
         log.sort();
         return firstStep + log;
     },
     {"aboveFragile!a is one", "beside=3", "fragile!a is one", "read threw a is one",
      "aboveFragile=102", "beside=6", "fragile=2"}},
    {"equalSetChangesNothing",
     [](ProviderContainer& c) {
         QStringList log;
         auto s = record<int>(c, z, log, number);
         // Setting a to its current 0, and an update that returns the same value, rebuild nothing;
         // the only build is the first.
         c.set(a, 0);
         c.update(a, [](int v) { return v; });
         log << QStringLiteral("builds=%1").arg(g_builds);
         return log;
     },
     {"builds=1"}},
    {"readThenListenSeesOneObject",
     [](ProviderContainer& c) {
         QStringList log;
         // Read before any listener exists; listening then keeps that same autoDispose object
         // instead of building a second one.
         auto read = c.read(counter);
         auto s = c.listen<std::shared_ptr<GraphCounter>>(
             counter,
             [&log](const std::shared_ptr<GraphCounter>& v) { log << QString::number(v->serial); },
             true);
         QCoreApplication::processEvents();
         log << (c.read(counter) == read ? QStringLiteral("same") : QStringLiteral("other"));
         log << QStringLiteral("builds=%1").arg(g_builds);
         return log;
     },
     {"1", "same", "builds=1"}},
    {"asyncReloadKeepsThePreviousData",
     [](ProviderContainer& c) {
         StreamController<int> numbersSource;
         g_numbers = &numbersSource;
         QStringList log;
         auto s = c.listen<AsyncValue<int>>(numbers, [&log](const AsyncValue<int>& v) {
             log << QStringLiteral("%1:%2")
                        .arg(v.isLoading() ? "loading" : "data")
                        .arg(v.valueOrNull().value_or(-1));
         });
         numbersSource.add(7);
         // The rebuilt provider shows loading, but valueOrNull still yields the previous 7 until
         // the new stream emits 8.
         c.set(a, 1);  // rebuilt: a new stream, the old data still shown
         numbersSource.add(8);
         g_numbers = nullptr;
         return log;
     },
     {"data:7", "loading:7", "data:8"}},
    {"errorInARebuildStartedByAStreamEventStaysInTheContainer",
     [](ProviderContainer& c) {
         StreamController<int> numbersSource;
         g_numbers = &numbersSource;
         QStringList log;
         auto s = record<int>(c, fromNumbers, log, number);
         // 13 makes fromNumbers throw during a rebuild started by add(). The error goes to the
         // error callback instead of out of add(), and 14 then recovers.
         numbersSource.add(13);
         numbersSource.add(14);
         g_numbers = nullptr;
         return log;
     },
     {"fromNumbers!unlucky", "fromNumbers=14"}},
};

TEST_P(ProviderGraphTest, listenersReceive) {
    ProviderContainer c;
    // Each case gets its own container, so values and cached entries never carry over between
    // cases.
    EXPECT_EQ(GetParam().run(c), GetParam().expected);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Shapes, ProviderGraphTest, ::testing::ValuesIn(graphCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProviderOverrideTest, overriddenProviderYieldsTheGivenValueAndRebuildsDependants) {
    ProviderContainer c;
    QStringList log;
    auto s = record<int>(c, z, log, number);
    // The override replaces y's factory. z rebuilds to 5 * 10 = 50 and its listener is told once.
    c.overrideWithValue(y, 5);
    EXPECT_EQ(c.read(z), 50);
    c.set(a, 3);  // the override stays
    EXPECT_EQ(c.read(y), 5);
    // A single entry: setting a afterwards does not reach y, so z is neither rebuilt nor reported
    // again.
    EXPECT_EQ(log, QStringList{"z=50"});
}

}  // namespace
