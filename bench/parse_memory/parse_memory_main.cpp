// Reads a command script of just under the largest size a script may have, as the feed, the
// editor and a run read it, and prints "ParseScriptMemory: RATIOx": how much the peak
// resident memory of the process grew while reading, over the size of the file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/async/blocking_wait.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

namespace {

/// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 where there is none.
qint64 statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(QByteArray(field) + ':')) continue;
        return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').first().toLongLong() *
               1024;
    }
    return -1;
}

/// Makes the peak resident memory start again from the present one.
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

/// A script of the lines real scripts hold (every keyword, quoted paths with spaces,
/// comments, empty lines), repeated up to just under size bytes.
QByteArray makeScript(qint64 size) {
    QByteArray script;
    for (int i = 0; script.size() < size; ++i) {
        const QByteArray k = QByteArray::number(i % 97);
        QByteArray line;
        switch (i % 7) {
            case 0:
                line = "makedir --path install\\Editor\\bin" + k;
                break;
            case 1:
                line = "copy -s \"install\\Editor\\setup files\" -d install\\Editor\\bin" + k;
                break;
            case 2:
                line = "REM run the setup program";
                break;
            case 3:
                line = "exec -p install\\Editor\\bin\\setup" + k +
                       ".exe -a /S,/Q -a \"/D=C:\\Program Files\\Editor\" -c 3010";
                break;
            case 4:
                break;
            case 5:
                line = "delete --path=install\\Editor\\bin\\setup" + k + ".exe";
                break;
            default:
                line = "move -s install\\a" + k + ".txt -d install\\b" + k + ".txt";
        }
        if (script.size() + line.size() + 2 > size) break;
        script += line + "\r\n";
    }
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace vantrel;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("install/Editor/setup files"));
    const qint64 size = ParseScriptFileUsecase::kMaxFileBytes - 1024;
    {
        QFile file(QStringLiteral("setup.vts"));
        file.open(QIODevice::WriteOnly);
        file.write(makeScript(size));
        QFile small(QStringLiteral("small.vts"));
        small.open(QIODevice::WriteOnly);
        small.write(makeScript(4096));
    }
    const qint64 fileSize = QFile(QStringLiteral("setup.vts")).size();
    const QString root = QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator();
    const ParseScriptFileUsecase usecase(std::make_shared<const VantrelParser>(
        VantrelParser::standard(std::make_shared<GetEditingProgramIdUsecase>(
                                    std::nullopt, std::make_shared<GetUuidUsecase>()),
                                std::make_shared<NormalizeFileSystemEntityUsecase>(),
                                std::make_shared<NormalizePathUsecase>(root))));
    // Whatever is made once per process (parsers, tables) is made before the measurement.
    (void)blockingWait(usecase.call(QStringLiteral("small.vts")));

    const qint64 before = statusBytes("VmRSS");
    if (before < 0 || !resetPeak()) {
        std::fprintf(stderr, "parse_memory_bench: no /proc/self to measure memory with\n");
        return 0;
    }
    const auto result = blockingWait(usecase.call(QStringLiteral("setup.vts")));
    const qint64 peak = statusBytes("VmHWM");
    const qsizetype commands = result.isSuccess() ? result.value().size() : -1;
    std::fprintf(stderr, "script %lld bytes, %lld commands; resident before %lld, peak %lld\n",
                 static_cast<long long>(fileSize), static_cast<long long>(commands),
                 static_cast<long long>(before), static_cast<long long>(peak));
    std::printf("ParseScriptMemory: %.2fx\n", double(peak - before) / double(fileSize));
    return 0;
}
