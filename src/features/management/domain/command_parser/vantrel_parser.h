#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/entities/commands/base_command.h"
#include "features/management/domain/command_parser/parsers/command_parser.h"

namespace vantrel {

/// Parses the command-script language: whole script files, or one command line at a time.
///
/// A line whose first token is a keyword ("exec", "copy", "delete", "move", "makedir") is a
/// command; every other line is ignored. A malformed command line, an unreadable file or one
/// that is not UTF-8 throws ScriptParseError, and nothing of the file is returned.
class VantrelParser {
public:
    using KeywordMap = QHash<QString, std::shared_ptr<const CommandParserBase>>;

    explicit VantrelParser(KeywordMap parsers) : m_parsers(std::move(parsers)) {}

    /// The five keywords, each with its command parser over the given services.
    [[nodiscard]] static VantrelParser standard(
        std::shared_ptr<GetEditingProgramIdUsecase> getEditingProgramId,
        std::shared_ptr<NormalizeFileSystemEntityUsecase> normalizeFileSystemEntity,
        std::shared_ptr<NormalizePathUsecase> normalizePath);

    /// The commands of the file, in line order.
    [[nodiscard]] QCoro::Task<QList<BaseCommand>> parseScript(QString filePath) const;
    /// parseScript, done synchronously.
    [[nodiscard]] QList<BaseCommand> parseScriptFile(const QString& filePath) const;
    /// The commands of a script's raw bytes; filePath only names the script in error texts.
    [[nodiscard]] QList<BaseCommand> parseScriptContent(const QByteArray& content,
                                                        const QString& filePath = {}) const;
    /// The command of one tokenized line (keyword first), or nothing when the first token is
    /// not a keyword. initialId becomes the command's id (empty when none).
    [[nodiscard]] std::optional<BaseCommand> parseSingleCommand(
        const QStringList& tokens, const std::optional<QString>& initialId = {}) const;

    /// Splits one line into tokens: spaces separate, double quotes group, no escapes.
    [[nodiscard]] static QStringList getStringTokens(QStringView line);

    [[nodiscard]] const KeywordMap& keywordMap() const { return m_parsers; }

private:
    /// Calls its argument with each line of a script, in order, each time it is called.
    using LineSource = std::function<void(const std::function<void(QByteArrayView)>&)>;
    [[nodiscard]] QList<BaseCommand> parseLines(const LineSource& lines,
                                                const QString& filePath) const;

    KeywordMap m_parsers;
};

}  // namespace vantrel
