#include "features/management/domain/command_parser/vantrel_parser.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "core/data/file_system/path_kind.h"
#include "features/management/domain/command_parser/parsers/command_parser_copy.h"
#include "features/management/domain/command_parser/parsers/command_parser_delete.h"
#include "features/management/domain/command_parser/parsers/command_parser_execute.h"
#include "features/management/domain/command_parser/parsers/command_parser_make_dir.h"
#include "features/management/domain/command_parser/parsers/command_parser_move.h"
#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

VantrelParser VantrelParser::standard(
    std::shared_ptr<GetEditingProgramIdUsecase> getEditingProgramId,
    std::shared_ptr<NormalizeFileSystemEntityUsecase> normalizeFileSystemEntity,
    std::shared_ptr<NormalizePathUsecase> normalizePath) {
    const CommandParserServices services{std::move(getEditingProgramId),
                                         std::move(normalizeFileSystemEntity),
                                         std::move(normalizePath)};
    KeywordMap parsers;
    parsers.insert(QStringLiteral("exec"), std::make_shared<CommandParserExecute>(services));
    parsers.insert(QStringLiteral("copy"), std::make_shared<CommandParserCopy>(services));
    parsers.insert(QStringLiteral("delete"), std::make_shared<CommandParserDelete>(services));
    parsers.insert(QStringLiteral("move"), std::make_shared<CommandParserMove>(services));
    parsers.insert(QStringLiteral("makedir"), std::make_shared<CommandParserMakeDir>(services));
    return VantrelParser(std::move(parsers));
}

QStringList VantrelParser::getStringTokens(QStringView line) {
    QStringList tokens;
    tokens.reserve(8);
    QString current;  // the parts of a token that a quote has split
    bool quoted = false;
    qsizetype runStart = 0;  // start of the characters not yet added to current
    const auto takeRun = [&](qsizetype end) {
        current.append(line.sliced(runStart, end - runStart));
    };
    // Most tokens are one run of characters: they are copied once, at their size.
    const auto endToken = [&](qsizetype end) {
        if (current.isEmpty()) {
            tokens.append(line.sliced(runStart, end - runStart).toString());
        } else {
            takeRun(end);
            tokens.append(std::exchange(current, QString()));
        }
    };

    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            // An opening quote keeps what came before it; a closing one ends the token, even
            // an empty one.
            if (quoted) {
                endToken(i);
            } else {
                takeRun(i);
            }
            quoted = !quoted;
            runStart = i + 1;
        } else if (c == QLatin1Char(' ') && !quoted) {
            endToken(i);
            runStart = i + 1;
        }
    }
    takeRun(line.size());
    if (!current.isEmpty()) tokens.append(current);
    return tokens;
}

std::optional<BaseCommand> VantrelParser::parseSingleCommand(
    const QStringList& tokens, const std::optional<QString>& initialId) const {
    if (tokens.isEmpty()) return std::nullopt;
    const auto it = m_parsers.constFind(tokens.first());
    if (it == m_parsers.cend()) return std::nullopt;
    return (*it)->parseCommand(tokens, initialId);
}

QList<BaseCommand> VantrelParser::parseScriptContent(const QByteArray& content,
                                                     const QString& filePath) const {
    QByteArrayView bytes(content);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw ScriptParseError::inFile(filePath, QStringLiteral("not valid UTF-8 text"));
    }

    const PathKindScope classification;
    QList<BaseCommand> commands;
    commands.reserve(static_cast<qsizetype>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    int lineNumber = 0;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    while (lineStart <= size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && text[lineEnd] != QLatin1Char('\n') &&
               text[lineEnd] != QLatin1Char('\r')) {
            ++lineEnd;
        }
        ++lineNumber;
        const QStringView line = QStringView(text).sliced(lineStart, lineEnd - lineStart);
        const QStringList tokens = getStringTokens(line);
        if (!tokens.isEmpty()) {
            const auto it = m_parsers.constFind(tokens.first());
            if (it != m_parsers.cend()) {
                try {
                    commands.append((*it)->parseCommand(tokens, std::nullopt));
                } catch (const ScriptParseError& error) {
                    throw ScriptParseError::atLine(filePath, lineNumber, line.toString(),
                                                   error.reason());
                }
            }
        }
        if (lineEnd >= size) break;
        const bool crlf = text[lineEnd] == QLatin1Char('\r') && lineEnd + 1 < size &&
                          text[lineEnd + 1] == QLatin1Char('\n');
        lineStart = lineEnd + (crlf ? 2 : 1);
    }
    return commands;
}

QList<BaseCommand> VantrelParser::parseScriptFile(const QString& filePath) const {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ScriptParseError::inFile(
            filePath, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw ScriptParseError::inFile(
            filePath, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    }
    return parseScriptContent(content, filePath);
}

QCoro::Task<QList<BaseCommand>> VantrelParser::parseScript(QString filePath) const {
    co_return parseScriptFile(filePath);
}

}  // namespace vantrel
