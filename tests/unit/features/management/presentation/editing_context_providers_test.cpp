/*
 * Checks which program id the editing providers hand out, against a real catalogue database in a
 * temporary working folder. SetUp keeps the parser provider listened to, waits until the programs
 * count provider reports a value, and creates the category c-1 that the test programs belong to.
 * editingId reads the id from the use case, and parsedProgramId reads the one the parser puts on a
 * parsed make-dir line, so each test can see that both agree. A reserved id holds until the
 * programs table is written. A selected program's id takes its place until a write clears the
 * selection.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/command_parser_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

/// The editing context wired to a real catalogue database in a temporary working folder.
class EditingContextProvidersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the auto-disposed editing providers alive, as an open editor would.
        m_keepAlive = container.listen<std::shared_ptr<VantrelParser>>(
            vantrelParserProvider, [](const std::shared_ptr<VantrelParser>&) {});
        ASSERT_TRUE(waitUntil([this] { return container.read(programsCountProvider) != 0; }));
        blockingWait(
            container.read(categoryDataSourceProvider)
                ->createCategory(Category(QStringLiteral("c-1"), QStringLiteral("Tools"))));
    }

    // Polls the condition, handing the event loop up to 10 ms between checks so queued database
    // notifications get delivered. After 3000 ms it gives up and returns false, which callers turn
    // into a failed assertion.
    template <typename F>
    static bool waitUntil(F condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 3000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    /// Writes to the programs table and waits until the change token has moved.
    void writeProgram(const QString& id) {
        // Read before the insert, so the wait ends on the change this write causes and not on an
        // earlier one.
        const int before = container.read(programsCountProvider);
        blockingWait(
            container.read(programDataSourceProvider)
                ->insert(Program(id, QStringLiteral("c-1"), QStringLiteral("Editor"), std::nullopt,
                                 false, false, ProgramCommandStorageType::persistent)));
        ASSERT_TRUE(waitUntil([&] { return container.read(programsCountProvider) != before; }));
    }

    [[nodiscard]] QString editingId() {
        return container.read(getEditingProgramIdUsecaseProvider)->call();
    }
    [[nodiscard]] QString parsedProgramId() {
        return container.read(vantrelParserProvider)
            ->parseSingleCommand({"makedir", "-p", "x"})
            ->fkProgramId();
    }

    test::ScopedWorkingDirectory cwd;
    ProviderContainer container;
    Subscription m_keepAlive;
};

TEST_F(EditingContextProvidersTest, reservedIdHoldsUntilTheProgramsTableIsWritten) {
    const QString reserved = editingId();
    EXPECT_EQ(editingId(), reserved);
    EXPECT_EQ(parsedProgramId(), reserved);
    EXPECT_FALSE(container.read(editModeEnabledProvider));

    writeProgram(QStringLiteral("p-1"));
    const QString next = editingId();
    EXPECT_NE(next, reserved);
    // Only the length of the new id is checked, not its value.
    EXPECT_EQ(next.size(), 36);
    EXPECT_EQ(parsedProgramId(), next);
}

TEST_F(EditingContextProvidersTest, selectedProgramWinsAndAWriteClearsTheSelection) {
    writeProgram(QStringLiteral("p-1"));
    const QString reserved = editingId();
    container.set(selectedProgramIdForEditingProvider,
                  std::optional<QString>(QStringLiteral("p-1")));
    EXPECT_EQ(editingId(), QStringLiteral("p-1"));
    EXPECT_EQ(parsedProgramId(), QStringLiteral("p-1"));

    writeProgram(QStringLiteral("p-2"));
    EXPECT_EQ(container.read(selectedProgramIdForEditingProvider), std::nullopt);
    const QString afterWrite = editingId();
    EXPECT_NE(afterWrite, QStringLiteral("p-1"));
    EXPECT_NE(afterWrite, reserved);
}

}  // namespace
}  // namespace vantrel
