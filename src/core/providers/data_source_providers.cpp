/*
 * Wires the database and data-source providers: the connection at the bottom, the MainDatabase
 * over it, and each data source built over the MainDatabase it watches and handed out as its
 * interface type.
 */
#include "core/providers/data_source_providers.h"

#include "core/data/data_sources/category_local_data_source.h"
#include "core/data/data_sources/command_local_persistent_data_source.h"
#include "core/data/data_sources/program_local_data_source.h"
#include "core/data/data_sources/script_file_local_data_source.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<NativeDatabase>>, nativeDatabaseProvider, Lifetime::kept,
                 [](Ref&) {
                     // The connection uses NativeDatabase's default file path.
                     return std::make_shared<NativeDatabase>(NativeDatabase::defaultFilePath());
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<MainDatabase>>, mainDatabaseProvider, Lifetime::kept,
                 [](Ref& ref) {
                     // Watching records the connection as a dependency of this provider's element.
                     return std::make_shared<MainDatabase>(ref.watch(nativeDatabaseProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<CategoryDataSource>>, categoryDataSourceProvider,
                 Lifetime::kept, [](Ref& ref) -> std::shared_ptr<CategoryDataSource> {
                     return std::make_shared<CategoryLocalDataSource>(
                         ref.watch(mainDatabaseProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<ProgramDataSource>>, programDataSourceProvider,
                 Lifetime::kept, [](Ref& ref) -> std::shared_ptr<ProgramDataSource> {
                     return std::make_shared<ProgramLocalDataSource>(
                         ref.watch(mainDatabaseProvider));
                 });

namespace {
// Shared by two providers; each provider keeps its own value, so they hold two separate stores
// over one MainDatabase.
std::shared_ptr<CommandPersistentDataSource> makeCommandStore(Ref& ref) {
    return std::make_shared<CommandLocalPersistentDataSource>(ref.watch(mainDatabaseProvider));
}
}  // namespace

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandPersistentDataSource>>,
                 commandLocalDataSourceProvider, Lifetime::kept, makeCommandStore);

VANTREL_PROVIDER(Provider<std::shared_ptr<CommandPersistentDataSource>>, commandDataSourceProvider,
                 Lifetime::kept, makeCommandStore);

VANTREL_PROVIDER(Provider<std::shared_ptr<ScriptFileDataSource>>, scriptFileDataSourceProvider,
                 Lifetime::kept, [](Ref& ref) -> std::shared_ptr<ScriptFileDataSource> {
                     return std::make_shared<ScriptFileLocalDataSource>(
                         ref.watch(mainDatabaseProvider));
                 });

}  // namespace vantrel
