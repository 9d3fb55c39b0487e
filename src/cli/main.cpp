// vantrel-cli: checks command-script files without the GUI.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "cli/command_json_writer.h"
#include "core/async/blocking_wait.h"
#include "core/providers/path_providers.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

namespace {

constexpr int kExitParseError = 1;
constexpr int kExitFileNotFound = 2;
constexpr int kExitUsage = 64;  // EX_USAGE

const char* const kUsage =
    "Usage: vantrel-cli parse FILE\n"
    "       vantrel-cli --help\n"
    "\n"
    "parse FILE  Parses the command-script FILE exactly as Vantrel would, in the current\n"
    "            working directory (paths under it become relative, and each path is\n"
    "            classified as a file or a directory by what exists now), and prints the\n"
    "            commands as one JSON array, in script order.\n"
    "\n"
    "Exit status: 0 parsed; 1 the script does not parse (the error is on standard error);\n"
    "2 FILE does not exist; 64 wrong usage.\n";

void write(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void error(const QString& message) {
    write(stderr, QByteArrayLiteral("vantrel-cli: ") + message.toUtf8() + '\n');
}

int parse(const QString& filePath) {
    using namespace vantrel;
    ProviderContainer container;
    // There is no edited program here, so every command gets one freshly reserved program id.
    auto parser = std::make_shared<const VantrelParser>(
        VantrelParser::standard(std::make_shared<GetEditingProgramIdUsecase>(
                                    std::nullopt, std::make_shared<GetUuidUsecase>()),
                                container.read(normalizeFileSystemEntityUsecaseProvider),
                                container.read(normalizePathUsecaseProvider)));
    try {
        const ParseScriptFileUsecase usecase(parser);
        const auto result = blockingWait(usecase.call(filePath));
        if (result.isFailure()) {
            error(QStringLiteral("no such file: %1").arg(filePath));
            return kExitFileNotFound;
        }
        write(stdout, CommandJsonWriter::toJson(result.value()));
        return 0;
    } catch (const std::exception& e) {
        error(QString::fromUtf8(e.what()));
        return kExitParseError;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const auto isHelp = [](const QString& a) {
        return a == QLatin1String("--help") || a == QLatin1String("-h");
    };
    if ((args.size() == 1 && isHelp(args[0])) ||
        (args.size() == 2 && args[0] == QLatin1String("parse") && isHelp(args[1]))) {
        write(stdout, kUsage);
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("parse")) return parse(args[1]);

    if (args.isEmpty()) {
        error(QStringLiteral("missing command"));
    } else if (args[0] != QLatin1String("parse")) {
        error(QStringLiteral("unknown command \"%1\"").arg(args[0]));
    } else {
        error(QStringLiteral("parse takes exactly one FILE"));
    }
    write(stderr, kUsage);
    return kExitUsage;
}
