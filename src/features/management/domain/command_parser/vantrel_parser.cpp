#include "features/management/domain/command_parser/vantrel_parser.h"

#include <QFile>
#include <QStringDecoder>
#include <QVarLengthArray>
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
            // Kept for as long as the command: without the room that appending left.
            current.squeeze();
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
    if (!current.isEmpty() || runStart < line.size()) endToken(line.size());
    return tokens;
}

std::optional<BaseCommand> VantrelParser::parseSingleCommand(
    const QStringList& tokens, const std::optional<QString>& initialId) const {
    if (tokens.isEmpty()) return std::nullopt;
    const auto it = m_parsers.constFind(tokens.first());
    if (it == m_parsers.cend()) return std::nullopt;
    return (*it)->parseCommand(tokens, initialId);
}

namespace {

/// Calls visit(line) for each line of bytes, in order; a line ends at LF, CR LF or a lone CR,
/// which are not part of it. After a final line end comes one more, empty, line.
template <typename Visit>
void forEachLine(QByteArrayView bytes, Visit visit) {
    const qsizetype size = bytes.size();
    qsizetype lineStart = 0;
    while (lineStart <= size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && bytes[lineEnd] != '\n' && bytes[lineEnd] != '\r') ++lineEnd;
        visit(bytes.sliced(lineStart, lineEnd - lineStart));
        if (lineEnd >= size) break;
        const bool crlf =
            bytes[lineEnd] == '\r' && lineEnd + 1 < size && bytes[lineEnd + 1] == '\n';
        lineStart = lineEnd + (crlf ? 2 : 1);
    }
}

/// A decoder that fails on anything that is not UTF-8; a line end never falls inside a
/// sequence, so lines can be decoded one by one.
QStringDecoder utf8Decoder() {
    // A byte order mark is taken off the script's start only, never off a line's.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

}  // namespace

QList<BaseCommand> VantrelParser::parseScriptContent(const QByteArray& content,
                                                     const QString& filePath) const {
    QByteArrayView bytes(content);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    return parseLines([bytes](const auto& visit) { forEachLine(bytes, visit); }, filePath);
}

QList<BaseCommand> VantrelParser::parseLines(const LineSource& lines,
                                             const QString& filePath) const {
    // First the whole script is checked, and its command lines counted, without keeping
    // anything of it: then the list is made once at its final size, and the script is
    // never held as text in whole (only one line at a time).
    QList<QByteArray> keywords;
    for (auto it = m_parsers.cbegin(); it != m_parsers.cend(); ++it) keywords << it.key().toUtf8();
    qsizetype longestKeyword = 0;
    for (const QByteArray& keyword : std::as_const(keywords))
        longestKeyword = std::max(longestKeyword, keyword.size());
    QStringDecoder check = utf8Decoder();
    QVarLengthArray<QChar, 256> decoded;
    QVarLengthArray<char, 32> head;
    qsizetype possibleCommands = 0;
    lines([&](QByteArrayView line) {
        decoded.resize(line.size());
        (void)check.appendToBuffer(decoded.data(), line);
        // A line is a command only when its first token is a keyword, and that token is the
        // line's first characters once quotes are left out.
        head.clear();
        for (qsizetype i = 0; i < line.size() && head.size() < longestKeyword; ++i) {
            if (line[i] != '"') head.append(line[i]);
        }
        for (const QByteArray& keyword : std::as_const(keywords)) {
            if (QByteArrayView(head.data(), head.size()).startsWith(keyword)) {
                ++possibleCommands;
                break;
            }
        }
    });
    if (check.hasError()) {
        throw ScriptParseError::inFile(filePath, QStringLiteral("not valid UTF-8 text"));
    }

    const PathKindScope classification;
    QList<BaseCommand> commands;
    commands.reserve(possibleCommands);
    QStringDecoder decoder = utf8Decoder();
    int lineNumber = 0;
    lines([&](QByteArrayView bytesOfLine) {
        ++lineNumber;
        const QString line = decoder.decode(bytesOfLine);
        const QStringList tokens = getStringTokens(line);
        if (tokens.isEmpty()) return;
        const auto it = m_parsers.constFind(tokens.first());
        if (it == m_parsers.cend()) return;
        try {
            commands.append((*it)->parseCommand(tokens, std::nullopt));
        } catch (const ScriptParseError& error) {
            throw ScriptParseError::atLine(filePath, lineNumber, line, error.reason());
        }
    });
    return commands;
}

QList<BaseCommand> VantrelParser::parseScriptFile(const QString& filePath) const {
    QFile file(filePath);
    const auto failed = [&] {
        return ScriptParseError::inFile(
            filePath, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly)) throw failed();
    // Read a line at a time, twice (see parseLines): the file is never held in whole.
    const auto lines = [&](const std::function<void(QByteArrayView)>& visit) {
        if (!file.seek(0)) throw failed();
        bool first = true;
        while (!file.atEnd()) {
            const QByteArray chunk = file.readLine();
            if (file.error() != QFileDevice::NoError) throw failed();
            QByteArrayView rest(chunk);
            if (first && rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
            first = false;
            if (rest.endsWith('\n')) {
                rest.chop(1);
                if (rest.endsWith('\r')) rest.chop(1);
            }
            // A lone CR ends a line too.
            qsizetype start = 0;
            for (qsizetype i = 0; i < rest.size(); ++i) {
                if (rest[i] != '\r') continue;
                visit(rest.sliced(start, i - start));
                start = i + 1;
            }
            visit(rest.sliced(start));
        }
    };
    return parseLines(lines, filePath);
}

QCoro::Task<QList<BaseCommand>> VantrelParser::parseScript(QString filePath) const {
    co_return parseScriptFile(filePath);
}

}  // namespace vantrel
