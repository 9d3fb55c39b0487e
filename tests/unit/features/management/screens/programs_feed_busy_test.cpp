// The feed on a catalogue that another program keeps busy: the window does not wait long on
// its interface thread, says why there is no feed, and shows the feed once the file reads.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/providers/data_source_providers.h"
#include "features/management/presentation/screens/programs_feed/programs_feed_view_model.h"
#include "support/message_capture.h"
#include "unit/core/data/catalogue_test_support.h"

namespace vantrel {
namespace {

using test::awaitTask;

class ProgramsFeedBusyTest : public test::CatalogueTest {};

TEST_F(ProgramsFeedBusyTest, aBusyCatalogueIsReadAgainEveryTwoSecondsUntilItReads) {
    db().insert(db().categories(), test::category(QStringLiteral("tools")));
    db().insert(db().programs(), test::program(QStringLiteral("editor"), QStringLiteral("tools")));
    closeDatabase();

    test::RawConnection holder(databasePath());
    holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));

    ProviderContainer container;
    container.read(nativeDatabaseProvider)->setBusyTimeout(NativeDatabase::kInterfaceBusyTimeoutMs);
    QElapsedTimer blocked;
    blocked.start();
    ProgramsFeedViewModel feed;
    feed.attach(container);
    ASSERT_TRUE(test::processEventsUntil([&] { return !feed.errorText().isEmpty(); }, 5000));
    EXPECT_LT(blocked.elapsed(), 2000);
    EXPECT_TRUE(feed.errorText().contains(QStringLiteral("busy")))
        << feed.errorText().toStdString();
    EXPECT_FALSE(feed.hasFeed());

    // Still busy at the next try: the reason stays, and the tries go on.
    test::processEventsUntil([] { return false; }, 2500);
    EXPECT_FALSE(feed.hasFeed());
    EXPECT_FALSE(feed.errorText().isEmpty());

    holder.execute(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(test::processEventsUntil([&] { return feed.hasFeed(); }, 5000));
    EXPECT_TRUE(feed.errorText().isEmpty());
    EXPECT_EQ(feed.feed()->rowCount(), 2);
}

// A deletion that the catalogue refuses is neither dropped nor taken for done: the feed says
// why, the log says so, and the entry stays stored.
TEST_F(ProgramsFeedBusyTest, aDeletionRefusedByAWriteLockIsShownAndLogged) {
    struct Case {
        const char* name;
        bool category;
        const char* messageKey;
        const char* logged;
        const char* table;
    };
    const Case cases[] = {
        {"program", false, "failureMessages.programNotDeleted", "Deleting a program failed",
         "programs"},
        {"category", true, "failureMessages.categoryNotDeleted", "Deleting a category failed",
         "categories"},
    };
    db().insert(db().categories(), test::category(QStringLiteral("tools")));
    db().insert(db().programs(), test::program(QStringLiteral("editor"), QStringLiteral("tools")));
    closeDatabase();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderContainer container;
        container.read(nativeDatabaseProvider)
            ->setBusyTimeout(NativeDatabase::kInterfaceBusyTimeoutMs);
        ProgramsFeedViewModel feed;
        feed.attach(container);
        ASSERT_TRUE(test::processEventsUntil([&] { return feed.hasFeed(); }, 5000));

        test::RawConnection holder(databasePath());
        holder.execute(QStringLiteral("BEGIN IMMEDIATE"));
        testing::MessageCapture log;
        if (c.category) {
            feed.deleteCategory(QStringLiteral("tools"));
        } else {
            feed.deleteProgram(QStringLiteral("editor"));
        }
        ASSERT_TRUE(test::processEventsUntil([&] { return !feed.actionError().isEmpty(); }, 5000));
        EXPECT_EQ(feed.actionErrorKey(), QString::fromLatin1(c.messageKey));
        EXPECT_TRUE(feed.actionError().contains(QStringLiteral("busy")))
            << feed.actionError().toStdString();
        EXPECT_TRUE(log.warnings().join(QLatin1Char('\n')).contains(QLatin1String(c.logged)))
            << log.warnings().join(QLatin1Char('\n')).toStdString();
        holder.execute(QStringLiteral("ROLLBACK"));

        EXPECT_EQ(holder.query(QStringLiteral("SELECT count(*) FROM %1").arg(c.table)),
                  QList<QStringList>{{QStringLiteral("1")}});
        feed.dismissActionError();
        EXPECT_TRUE(feed.actionError().isEmpty());
        EXPECT_TRUE(feed.actionErrorKey().isEmpty());
    }
}

}  // namespace
}  // namespace vantrel
