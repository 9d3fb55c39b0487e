/*
 * Checks the identity use cases of the entry editor. Each GetUuidUsecase returns one lowercase
 * version-4 UUID and repeats it on every call. GetEditingProgramIdUsecase returns the selected
 * program id, or the UUID of a shared reserved use case when nothing is selected.
 * GetProgramUpdatesUsecase turns every list delivery from a program data source into a new
 * non-zero int token. A fake data source counts each write to the programs table as one delivery.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/get_program_updates_usecase.h"
#include "features/management/domain/use_cases/get_uuid_usecase.h"

namespace vantrel {
namespace {

// Accepts only lowercase hex in groups of 8-4-4-4-12, with 4 as the version digit and 8, 9, a or b
// leading the fourth group. Uppercase or braced forms fail.
bool isUuidV4(const QString& text) {
    // Static, so it is compiled once and reused by every call.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return pattern.match(text).hasMatch();
}

TEST(GetUuidUsecase, oneUuidPerUseCase) {
    GetUuidUsecase first;
    GetUuidUsecase second;
    const QString id = first.call();
    EXPECT_TRUE(isUuidV4(id)) << id.toStdString();
    // A second call on the same instance repeats the UUID, while a separate instance draws its
    // own.
    EXPECT_EQ(first.call(), id);
    EXPECT_NE(second.call(), id);
}

TEST(GetEditingProgramIdUsecase, reservedUuidWithoutSelectionSelectedIdOtherwise) {
    auto reserved = std::make_shared<GetUuidUsecase>();
    const GetEditingProgramIdUsecase none(std::nullopt, reserved);
    // With no selection the id is the reserved use case's UUID. That use case repeats its value,
    // so repeated calls on the editing id agree too.
    EXPECT_EQ(none.call(), reserved->call());
    EXPECT_EQ(none.call(), none.call());

    const GetEditingProgramIdUsecase selected(QStringLiteral("program-42"), reserved);
    EXPECT_EQ(selected.call(), QStringLiteral("program-42"));
}

/// A programs table whose list stream emits the whole table on listen and after every write.
class FakeProgramDataSource : public ProgramDataSource {
public:
    QList<Program> table;
    StreamController<QList<Program>> writes;

    void write(QList<Program> programs) {
        // The table is replaced before emitting, so a listener that subscribes later also starts
        // from the latest content.
        table = std::move(programs);
        writes.add(table);
    }

    Stream<QList<Program>> getProgramListStream() override {
        // Each listener first gets the current table, then one emission per write. The returned
        // function cancels the forwarding subscription when the listener goes away.
        return Stream<QList<Program>>([this](Stream<QList<Program>>::Sink sink) {
            sink->add(table);
            // Held in a shared_ptr so that the copyable cancel callback can own the subscription.
            auto sub = std::make_shared<Subscription>(
                writes.stream().listen([sink](const QList<Program>& list) { sink->add(list); }));
            return std::function<void()>([sub] { sub->cancel(); });
        });
    }
    QCoro::Task<QList<Program>> fromIdList(QStringList) override { co_return {}; }
    QCoro::Task<std::optional<Program>> fetchSingle(QString) override { co_return std::nullopt; }
    QCoro::Task<> insert(Program) override { co_return; }
    QCoro::Task<> deleteById(QString) override { co_return; }
};

TEST(GetProgramUpdatesUsecase, everyDeliveryOfTheTableGivesANewNonZeroToken) {
    auto programs = std::make_shared<FakeProgramDataSource>();
    const GetProgramUpdatesUsecase usecase(programs);
    QList<int> tokens;
    auto subscription = usecase.call().listen([&tokens](const int& t) { tokens << t; });
    const Program program("p", "c", "Editor", std::nullopt, false, false,
                          ProgramCommandStorageType::script);
    programs->write({program});
    programs->write({program});  // the same content written again still counts as a write
    programs->write({});

    // Four deliveries: the initial table on listen, plus one for each of the three writes,
    // including the empty one.
    ASSERT_EQ(tokens.size(), 4);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        EXPECT_NE(tokens[i], 0);
        if (i > 0) {
            EXPECT_NE(tokens[i], tokens[i - 1]);
        }
    }
}

}  // namespace
}  // namespace vantrel
