/*
 * Checks that the provider container wires every data store onto one shared database in the
 * working directory. The native database points at its default path and stays closed until a store
 * first uses it, and the main database provider yields the same instance on each read. The reading
 * and saving command sources are distinct objects, yet a command saved through one is read back
 * through the other. This holds once a category, a program and a script file have been inserted
 * through their own providers.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/data/database/main_database.h"
#include "core/providers/data_source_providers.h"
#include "unit/core/data/catalogue_test_support.h"

using namespace vantrel;
using namespace vantrel::test;

class DataSourceProvidersTest : public CatalogueTest {};

TEST_F(DataSourceProvidersTest, storesShareOneDatabaseInTheWorkingDirectory) {
    ProviderContainer container;
    auto native = container.read(nativeDatabaseProvider);
    EXPECT_EQ(native->filePath(), NativeDatabase::defaultFilePath());
    // Reading the provider alone does not open the database; it opens once a store uses it, as the
    // final check shows.
    EXPECT_FALSE(native->isOpen());
    EXPECT_EQ(container.read(mainDatabaseProvider), container.read(mainDatabaseProvider));

    auto reading = container.read(commandLocalDataSourceProvider);
    auto saving = container.read(commandDataSourceProvider);
    // Two distinct objects; the read-back below shows they reach the same data.
    EXPECT_NE(reading, saving);

    const QString categoryId =
        awaitTask(container.read(categoryDataSourceProvider)->createCategory(category(QString())));
    awaitTask(container.read(programDataSourceProvider)
                  ->insert(program(QStringLiteral("p"), categoryId)));
    awaitTask(saving->replaceCommandsOfProgram(
        QStringLiteral("p"), {execAt(QStringLiteral("e"), QStringLiteral("p"), 0)}));
    awaitTask(container.read(scriptFileDataSourceProvider)
                  ->insert(ScriptFile(QString(), QStringLiteral("p"),
                                      FileSystemEntity::file(QStringLiteral("a.vts")))));

    EXPECT_EQ(awaitTask(reading->fetchCommandsByProgramId(QStringLiteral("p"))).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(databasePath()));
    EXPECT_TRUE(native->isOpen());
}
