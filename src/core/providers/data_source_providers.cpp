#include "core/providers/data_source_providers.h"

#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"

namespace vantrel {

const Provider<std::shared_ptr<NativeDatabase>> nativeDatabaseProvider{
    QStringLiteral("nativeDatabaseProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<NativeDatabase>(NativeDatabase::defaultFilePath()); }};

const Provider<std::shared_ptr<MainDatabase>> mainDatabaseProvider{
    QStringLiteral("mainDatabaseProvider"), Lifetime::kept,
    [](Ref& ref) { return std::make_shared<MainDatabase>(ref.watch(nativeDatabaseProvider)); }};

const Provider<std::shared_ptr<CategoryDataSource>> categoryDataSourceProvider{
    QStringLiteral("categoryDataSourceProvider"), Lifetime::kept,
    [](Ref& ref) -> std::shared_ptr<CategoryDataSource> {
        return std::make_shared<CategoryLocalDataSource>(ref.watch(mainDatabaseProvider));
    }};

const Provider<std::shared_ptr<ProgramDataSource>> programDataSourceProvider{
    QStringLiteral("programDataSourceProvider"), Lifetime::kept,
    [](Ref& ref) -> std::shared_ptr<ProgramDataSource> {
        return std::make_shared<ProgramLocalDataSource>(ref.watch(mainDatabaseProvider));
    }};

namespace {
std::shared_ptr<CommandPersistentDataSource> makeCommandStore(Ref& ref) {
    return std::make_shared<CommandLocalPersistentDataSource>(ref.watch(mainDatabaseProvider));
}
}  // namespace

const Provider<std::shared_ptr<CommandPersistentDataSource>> commandLocalDataSourceProvider{
    QStringLiteral("commandLocalDataSourceProvider"), Lifetime::kept, makeCommandStore};

const Provider<std::shared_ptr<CommandPersistentDataSource>> commandDataSourceProvider{
    QStringLiteral("commandDataSourceProvider"), Lifetime::kept, makeCommandStore};

const Provider<std::shared_ptr<ScriptFileDataSource>> scriptFileDataSourceProvider{
    QStringLiteral("scriptFileDataSourceProvider"), Lifetime::kept,
    [](Ref& ref) -> std::shared_ptr<ScriptFileDataSource> {
        return std::make_shared<ScriptFileLocalDataSource>(ref.watch(mainDatabaseProvider));
    }};

}  // namespace vantrel
