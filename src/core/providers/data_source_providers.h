#pragma once

#include <memory>

#include "core/data/data_sources/category_data_source.h"
#include "core/data/data_sources/command_persistent_data_source.h"
#include "core/data/data_sources/program_data_source.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/providers/provider_container.h"

namespace vantrel {

class MainDatabase;
class NativeDatabase;

/// The connection to data/vantrel_db.sqlite; the file is opened by the first statement.
extern const Provider<std::shared_ptr<NativeDatabase>> nativeDatabaseProvider;
/// The MainDatabase over that connection.
extern const Provider<std::shared_ptr<MainDatabase>> mainDatabaseProvider;

extern const Provider<std::shared_ptr<CategoryDataSource>> categoryDataSourceProvider;
extern const Provider<std::shared_ptr<ProgramDataSource>> programDataSourceProvider;
/// The command store used to read a program's commands.
extern const Provider<std::shared_ptr<CommandPersistentDataSource>> commandLocalDataSourceProvider;
/// A second command store over the same database, used to save a program's commands.
extern const Provider<std::shared_ptr<CommandPersistentDataSource>> commandDataSourceProvider;
extern const Provider<std::shared_ptr<ScriptFileDataSource>> scriptFileDataSourceProvider;

}  // namespace vantrel
