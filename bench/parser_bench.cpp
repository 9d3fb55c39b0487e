// Parsing a 100,000-line command script against reading it, splitting it into lines and
// words, and classifying each path it names once.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <memory>

#include "features/management/domain/command_parser/vantrel_parser.h"

namespace {

using vantrel::VantrelParser;

/// A working folder with a 100,000-line script mixing every keyword, comments and empty lines.
class ScriptFixture {
public:
    // The script is built in memory and written once; n makes each relative path native, and the
    // copy and move lines mix absolute paths under root with relative ones.
    ScriptFixture() {
        const QString root = QDir::toNativeSeparators(m_dir.path()) + QDir::separator();
        // Only this folder and its parents exist, so the copy source is found as a folder and the
        // numbered bin, setup and text paths are missing.
        QDir(m_dir.path()).mkpath(QStringLiteral("install/Editor/setup files"));
        const auto n = [](const QString& relative) { return QDir::toNativeSeparators(relative); };
        QByteArray content;
        // i % 7 picks the line kind and i % 97 the number; for example, i = 10 gives case 3 with k
        // = 10, an exec line naming install/Editor/bin/setup10.exe, and case 4 leaves every
        // seventh line empty.
        for (int i = 0; i < 100000; ++i) {
            const QString k = QString::number(i % 97);
            QString line;
            switch (i % 7) {
                case 0:
                    line = "makedir --path " + n("install/Editor/bin" + k);
                    break;
                case 1:
                    line = "copy -s \"" + root + n("install/Editor/setup files") + "\" -d " +
                           n("install/Editor/bin" + k);
                    break;
                case 2:
                    line = "REM run the setup program";
                    break;
                case 3:
                    line = "exec -p " + n("install/Editor/bin/setup" + k + ".exe") +
                           " -a /S,/Q -a \"/D=C:\\Program Files\\Editor\" -c 3010";
                    break;
                case 4:
                    break;
                case 5:
                    line = "delete --path=" + n("install/Editor/bin/setup" + k + ".exe");
                    break;
                default:
                    line = "move -s " + root + n("install/a" + k + ".txt") + " -d b" + k;
            }
            content += line.toUtf8();
            content += '\n';
        }
        m_path = m_dir.filePath(QStringLiteral("setup.vts"));
        QFile file(m_path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        // The working folder is switched to the fixture so that the relative paths in the script
        // resolve inside it; the destructor restores the previous one.
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_parser = std::make_unique<VantrelParser>(
            VantrelParser::standard(std::make_shared<vantrel::GetEditingProgramIdUsecase>(
                                        std::nullopt, std::make_shared<vantrel::GetUuidUsecase>()),
                                    std::make_shared<vantrel::NormalizeFileSystemEntityUsecase>(),
                                    std::make_shared<vantrel::NormalizePathUsecase>(root)));
    }
    ~ScriptFixture() { QDir::setCurrent(m_previous); }

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] const VantrelParser& parser() const { return *m_parser; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_previous;
    std::unique_ptr<VantrelParser> m_parser;
};

void ParseScript100k(benchmark::State& state) {
    // The fixture is built outside the loop, so writing the script and building the parser are not
    // timed.
    const ScriptFixture fixture;
    qsizetype commands = 0;
    for (auto _ : state) {
        const auto parsed = fixture.parser().parseScriptFile(fixture.path());
        // The counter reports the command count of the last iteration.
        commands = parsed.size();
        benchmark::DoNotOptimize(parsed.constData());
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(ParseScript100k)->Unit(benchmark::kMillisecond);

/// The least any parser of this language does: read the file, split it into lines and
/// words (quotes kept together), and classify each distinct path once (file, folder or
/// missing), the file-system query the language needs for the paths it reads.
void ParseScript100k_baseline(benchmark::State& state) {
    const ScriptFixture fixture;
    // This is the fixture folder, because the fixture's constructor made it the working folder.
    const QDir root = QDir::current();
    qsizetype paths = 0;
    for (auto _ : state) {
        QFile file(fixture.path());
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        // The hash is new in each iteration, so every iteration queries the file system again for
        // each distinct path.
        QHash<QString, bool> classified;
        paths = 0;
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
            QList<QStringView> words;
            qsizetype start = -1;
            bool quoted = false;
            // The loop runs one step past the end and treats that step as a space, which flushes
            // the last word; quotes only toggle the state and stay inside the word, so "…setup
            // files" in quotes is one word.
            for (qsizetype i = 0; i <= line.size(); ++i) {
                const bool end = i == line.size();
                const QChar c = end ? QChar(QLatin1Char(' ')) : line[i];
                if (c == QLatin1Char('"')) quoted = !quoted;
                if ((c == QLatin1Char(' ') && !quoted) || end) {
                    if (start >= 0) words << line.mid(start, i - start);
                    start = -1;
                } else if (start < 0) {
                    start = i;
                }
            }
            for (qsizetype i = 0; i < words.size(); ++i) {
                QStringView path;
                // Seven characters, the length of "--path=", are cut off, leaving the path.
                if (words[i].startsWith(QLatin1String("--path="))) {
                    path = words[i].mid(7);
                } else if (i + 1 < words.size() &&
                           (words[i] == QLatin1String("-p") ||
                            words[i] == QLatin1String("--path") ||
                            words[i] == QLatin1String("-s") || words[i] == QLatin1String("-d"))) {
                    path = words[i + 1];
                }
                if (path.isEmpty()) continue;
                ++paths;
                const QString key = path.toString();
                // Every path is counted, but each distinct path is classified only once.
                if (classified.contains(key)) continue;
                const QFileInfo info(root, QDir::fromNativeSeparators(key));
                classified.insert(key, info.isDir());
            }
        }
        benchmark::DoNotOptimize(classified.size());
    }
    // Like the parser's counter, this holds the count from the last iteration.
    state.counters["paths"] = static_cast<double>(paths);
}
BENCHMARK(ParseScript100k_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
