#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/data_sources/command_persistent_data_source.h"
#include "core/data/data_sources/script_file_data_source.h"
#include "core/data/entities/program.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

namespace vantrel {

/// The commands of one program as the feed shows them.
struct FeedProgramCommands {
    /// How many commands the program has.
    qsizetype count = 0;
    /// Why the script could not be parsed (file, line, what is wrong); empty otherwise.
    QString error;
};

/// Tells for every program of the feed how many commands it has and whether its script
/// parses, reading the database and the script files only when they may have changed: the
/// command counts and script-file records are read again (one grouped count of each command
/// table, one read of the script files) after any write to the catalogue, and a script file is
/// parsed again when its path, size or modification time differs. No stored command is read
/// and no command node is kept.
class FeedCommandsCache {
public:
    /// writeCount: grows with every write to the catalogue database.
    FeedCommandsCache(std::shared_ptr<CommandPersistentDataSource> commands,
                      std::shared_ptr<ScriptFileDataSource> scriptFiles,
                      std::shared_ptr<ParseScriptFileUsecase> parseScriptFile,
                      std::function<qint64()> writeCount);

    /// The commands of each program, by program id. A script program without a record or
    /// whose file is missing has none; one whose script does not parse carries the error.
    /// Only what changed is read again since the last load.
    /// Database errors end the task.
    QCoro::Task<QHash<QString, FeedProgramCommands>> load(QList<Program> programs);

private:
    struct ParsedScript {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        FeedProgramCommands result;
    };

    QCoro::Task<> refreshStoredData();
    QCoro::Task<FeedProgramCommands> scriptCommands(const QString& programId);

    std::shared_ptr<CommandPersistentDataSource> m_commands;
    std::shared_ptr<ScriptFileDataSource> m_scriptFiles;
    std::shared_ptr<ParseScriptFileUsecase> m_parseScriptFile;
    std::function<qint64()> m_writeCount;

    std::optional<qint64> m_loadedAtWriteCount;
    QHash<QString, qsizetype> m_storedCounts;
    QHash<QString, QString> m_scriptPaths;
    QHash<QString, ParsedScript> m_parsedScripts;
};

}  // namespace vantrel
