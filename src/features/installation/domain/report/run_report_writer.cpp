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
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return file.errorString();
    QString why;
    if (file.write(bytes) != bytes.size() || !file.flush()) why = file.errorString();
    file.close();
    if (why.isEmpty()) {
        std::error_code error;
        std::filesystem::rename(file_system_paths::toStdPath(file.fileName()), target, error);
        if (!error) return QString();
        why = file_system_paths::describe(error);
    }
    file.remove();
    return why;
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
        const QString parent = QFileInfo(files.jsonPath).absolutePath();
        if (!QDir().mkpath(parent)) {
            files.error =
                QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(parent));
            return files;
        }
    } else {
        const QString folder = QFileInfo(m_folder).absoluteFilePath();
        if (!QDir().mkpath(folder)) {
            files.error =
                QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
            return files;
        }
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
