// Fuzz entry for the command-script tokenizer and parser. Built as a libFuzzer target with clang
// (fuzz/CMakeLists.txt) and, with replay_main.cpp, as a plain program that replays the corpus.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/domain/command_parser/vantrel_parser.h"

namespace {

using vantrel::BaseCommand;
using vantrel::VantrelParser;

// Aborting makes libFuzzer report a crash and keep the input that caused it.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Built once as a function-local static. The fixed editing program id is what checkCommand
// compares fkProgramId against, and paths are normalised under /fuzz-root/ in native separators.
const VantrelParser& parser() {
    static const VantrelParser instance = VantrelParser::standard(
        std::make_shared<vantrel::GetEditingProgramIdUsecase>(
            QStringLiteral("00000000-0000-4000-8000-000000000000"), nullptr),
        std::make_shared<vantrel::NormalizeFileSystemEntityUsecase>(),
        std::make_shared<vantrel::NormalizePathUsecase>(
            QDir::toNativeSeparators(QStringLiteral("/fuzz-root/"))));
    return instance;
}

// Holds for every command that parsing yields: no list index, the editing program id, and an id
// that is either the initial one or empty.
void checkCommand(const BaseCommand& command, bool withInitialId) {
    require(command.index() == -1, "a parsed command is not placed in a list");
    require(command.fkProgramId() == QLatin1String("00000000-0000-4000-8000-000000000000"),
            "fkProgramId is the editing identity");
    require(command.id() == (withInitialId ? QStringLiteral("initial") : QString()),
            "id is the initial id or empty");
    // as<> gives null for any other command kind, so only exec commands get the extra checks.
    if (const auto* exec = command.as<vantrel::CommandExecute>()) {
        require(exec->expectedExitCode().has_value(), "a parsed exec always has an exit code");
        for (const auto& argument : exec->arguments()) {
            require(!argument.contains(QLatin1Char(',')), "arguments are split at commas");
        }
    }
}

// For a line with no quotes, joining the tokens with single spaces must give the line back. For
// example, "a b " gives tokens a and b, which join to "a b", and the trailing space is added back.
void checkTokens(QStringView line, const QStringList& tokens) {
    for (const auto& token : tokens) {
        require(!token.contains(QLatin1Char('"')), "no token holds a double quote");
    }
    if (!line.contains(QLatin1Char('"'))) {
        // Without quotes, tokens are exactly the space-separated pieces, bar a trailing empty one.
        QString rebuilt = tokens.join(QLatin1Char(' '));
        if (line.endsWith(QLatin1Char(' '))) rebuilt += QLatin1Char(' ');
        require(rebuilt == line, "unquoted tokens rebuild the line");
    }
}

}  // namespace

// libFuzzer calls this once before any input; replay_main calls it the same way.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Paths with a NUL make Qt warn on every file-system query; the warnings say nothing here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fromRawData does not copy, so bytes is valid only while data is, that is, during this call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    try {
        // A ScriptParseError is an expected outcome for bad input and is swallowed; any other
        // exception escapes the entry.
        for (const auto& command : parser().parseScriptContent(bytes, QStringLiteral("fuzz"))) {
            checkCommand(command, false);
        }
    } catch (const vantrel::ScriptParseError&) {
    }

    // Only the first line, up to the first \n or \r, is tokenised and parsed as a single command.
    const QString text = QString::fromUtf8(bytes);
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r')) {
        ++end;
    }
    const QStringView line = QStringView(text).first(end);
    const QStringList tokens = VantrelParser::getStringTokens(line);
    checkTokens(line, tokens);
    // The parity of the input size chooses whether an initial id is passed, so inputs from the
    // corpus reach both paths.
    const bool withInitialId = size % 2 == 1;
    try {
        const auto command = parser().parseSingleCommand(
            tokens,
            withInitialId ? std::optional<QString>(QStringLiteral("initial")) : std::nullopt);
        // A command must come back exactly when the first token is a known keyword, and never for
        // an empty token list.
        require(command.has_value() ==
                    (!tokens.isEmpty() && parser().keywordMap().contains(tokens.first())),
                "a command exactly for a keyword");
        if (command) checkCommand(*command, withInitialId);
    } catch (const vantrel::ScriptParseError&) {
    }
    return 0;
}
