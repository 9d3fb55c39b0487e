/*
 * Gives each program of the feed a command count and a parse error text, keeping three caches
 * between loads. load first calls refreshStoredData, which reads stored counts and script paths
 * again only when the injected write counter has moved. It then takes persistent programs from the
 * counts and sends script programs through scriptCommands. scriptCommands reuses a parse result
 * while the file's path, size and modification time match, and otherwise parses again.
 */
#include "features/management/domain/use_cases/feed_commands_cache.h"

#include <QFileInfo>

#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

FeedCommandsCache::FeedCommandsCache(std::shared_ptr<CommandPersistentDataSource> commands,
                                     std::shared_ptr<ScriptFileDataSource> scriptFiles,
                                     std::shared_ptr<ParseScriptFileUsecase> parseScriptFile,
                                     std::function<qint64()> writeCount)
    : m_commands(std::move(commands)),
      m_scriptFiles(std::move(scriptFiles)),
      m_parseScriptFile(std::move(parseScriptFile)),
      m_writeCount(std::move(writeCount)) {}

QCoro::Task<QHash<QString, FeedProgramCommands>> FeedCommandsCache::load(QList<Program> programs) {
    // Must run before the loop, because scriptCommands looks up paths in m_scriptPaths, which this
    // refills.
    co_await refreshStoredData();
    QHash<QString, FeedProgramCommands> out;
    out.reserve(programs.size());
    for (const Program& program : programs) {
        if (program.programCommandStorageType() == ProgramCommandStorageType::persistent) {
            // value() gives 0 to a program with no stored commands, since the grouped count has no
            // row for it.
            out.insert(program.id(), {m_storedCounts.value(program.id()), {}});
        } else {
            out.insert(program.id(), co_await scriptCommands(program.id()));
        }
    }
    co_return out;
}

QCoro::Task<> FeedCommandsCache::refreshStoredData() {
    const qint64 count = m_writeCount();
    // m_loadedAtWriteCount starts empty, so the first load always reads.
    if (m_loadedAtWriteCount == count) co_return;
    auto counts = co_await m_commands->countCommandsByProgramId();
    const QList<ScriptFile> records = co_await m_scriptFiles->fetchAll();

    // Members are set only after both reads succeed; if either read throws, the old data and the
    // old write count stay, so the next load tries again.
    m_storedCounts = std::move(counts);
    m_scriptPaths.clear();
    for (const ScriptFile& record : records)
        m_scriptPaths.insert(record.fkProgram(), record.path().path());
    m_loadedAtWriteCount = count;
}

QCoro::Task<FeedProgramCommands> FeedCommandsCache::scriptCommands(const QString& programId) {
    const auto pathIt = m_scriptPaths.constFind(programId);
    if (pathIt == m_scriptPaths.constEnd()) co_return FeedProgramCommands{};
    // A copy: the map may change while this waits for the file.
    const QString path = pathIt.value();  // NOLINT(performance-unnecessary-copy-initialization)
    const QFileInfo info(path);
    // A missing file shows no commands; its entry is kept for when it comes back.
    if (!info.isFile()) co_return FeedProgramCommands{};

    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const auto cached = m_parsedScripts.constFind(programId);
    if (cached != m_parsedScripts.constEnd() && cached->path == path && cached->size == size &&
        cached->modified == modified) {
        co_return cached->result;
    }

    FeedProgramCommands result;
    try {
        const auto parsed = co_await m_parseScriptFile->call(path);
        if (parsed.isSuccess()) result.count = parsed.value().size();
    } catch (const ScriptParseError& error) {
        result.error = error.message();
    }
    m_parsedScripts.insert(programId, ParsedScript{path, size, modified, result});
    co_return result;
}

}  // namespace vantrel
