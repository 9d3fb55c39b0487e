#include "features/installation/domain/report/run_report_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <future>
#include <system_error>

#include "features/installation/domain/command_executor/file_system_paths.h"

namespace vantrel {

WriteRunReportUsecase::WriteRunReportUsecase(QString folder, QString jsonPath, RunReportTexts texts)
    : m_folder(std::move(folder)), m_jsonPath(std::move(jsonPath)), m_texts(std::move(texts)) {}

QString WriteRunReportUsecase::htmlPathFor(const QString& jsonPath) {
    if (jsonPath.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        return jsonPath.left(jsonPath.size() - 5) + QStringLiteral(".html");
    }
    return jsonPath + QStringLiteral(".html");
}

namespace {

/// Writes bytes to path whole or not at all: into a new file beside it, then renamed over
/// it, so a reader finds the old file, no file, or the whole new one. It is not forced to the
/// disk before the rename: a report is written after every run, waiting for the disk would
/// take longer than writing the report, and the system writes it out within seconds.
QString writeWhole(const QString& path, const QByteArray& bytes) {
    // A plain new file, so it gets the permissions any new file of the user gets.
    const std::filesystem::path target = file_system_paths::toStdPath(path);
    QFile file(file_system_paths::fromStdPath(file_system_paths::temporaryBeside(target)));
    // Unbuffered, so that each write reaches the system and a refused one says why.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    QString why;
    // A write the system cuts short (a full disk, a file size limit) is tried again for the
    // rest, so that the system tells its reason rather than only a short count.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            why = file.error() != QFileDevice::NoError ? file.errorString()
                                                       : QStringLiteral("nothing could be written");
            break;
        }
        done += written;
    }
    file.close();
    if (why.isEmpty() && file.error() != QFileDevice::NoError) why = file.errorString();
    if (why.isEmpty()) {
        std::error_code error;
        std::filesystem::rename(file_system_paths::toStdPath(file.fileName()), target, error);
        if (!error) return QString();
        why = file_system_paths::describe(error);
    }
    file.remove();
    return why;
}

/// Makes folder and the folders above it; empty when it is there, else why it is not.
QString makeFolder(const QString& folder) {
    const std::filesystem::path path = file_system_paths::toStdPath(folder);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!error && !std::filesystem::is_directory(path, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (!error) return QString();
    return QStringLiteral("cannot create the folder %1: %2")
        .arg(QDir::toNativeSeparators(folder), file_system_paths::describe(error));
}

}  // namespace

RunReportFiles WriteRunReportUsecase::call(const RunReport& report) const {
    RunReportFiles files;
    // The two documents are made side by side: they only read the finished run, and this
    // call waits for both, so nothing they read changes meanwhile.
    auto htmlMade =
        std::async(std::launch::async, [&report, this] { return runReportHtml(report, m_texts); });
    const QByteArray json = runReportJson(report, m_texts);
    const QByteArray html = htmlMade.get();
    if (!m_jsonPath.isEmpty()) {
        files.jsonPath = QFileInfo(m_jsonPath).absoluteFilePath();
        files.error = makeFolder(QFileInfo(files.jsonPath).absolutePath());
        if (!files.written()) return files;
    } else {
        const QString folder = QFileInfo(m_folder).absoluteFilePath();
        files.error = makeFolder(folder);
        if (!files.written()) return files;
        const QString stem =
            report.startedAt.toUTC().toString(QStringLiteral("yyyyMMddTHHmmsszzz")) +
            QLatin1Char('Z');
        // The name is taken by creating the JSON file: two runs that start in the same
        // millisecond, even in two processes, never share a name.
        for (int n = 1;; ++n) {
            const QString name = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
            const QString candidate = QDir(folder).filePath(name + QStringLiteral(".json"));
            if (QFileInfo::exists(htmlPathFor(candidate))) continue;
            QFile reserve(candidate);
            if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                reserve.close();
                files.jsonPath = candidate;
                break;
            }
            if (QFileInfo::exists(candidate) && n < 10000) continue;
            files.error = QStringLiteral("cannot create %1: %2")
                              .arg(QDir::toNativeSeparators(candidate), reserve.errorString());
            return files;
        }
    }
    files.htmlPath = htmlPathFor(files.jsonPath);
    const bool reserved = m_jsonPath.isEmpty();
    if (QString why = writeWhole(files.jsonPath, json); !why.isEmpty()) {
        if (reserved) QFile::remove(files.jsonPath);
        files.error = QStringLiteral("cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(files.jsonPath), why);
        return files;
    }
    if (QString why = writeWhole(files.htmlPath, html); !why.isEmpty()) {
        files.error = QStringLiteral("cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(files.htmlPath), why);
        return files;
    }
    return files;
}

}  // namespace vantrel
