#pragma once

#include <QByteArray>
#include <QString>

#include "features/installation/domain/report/run_report.h"

namespace vantrel {

/// A run's report as a JSON document (UTF-8), keys in a fixed order.
[[nodiscard]] QByteArray runReportJson(const RunReport& report, const RunReportTexts& texts);
/// The same report as one self-contained HTML page (UTF-8), every text escaped.
[[nodiscard]] QByteArray runReportHtml(const RunReport& report, const RunReportTexts& texts);

/// Where a report went, or why it could not be written.
struct RunReportFiles {
    QString jsonPath;
    QString htmlPath;
    /// Why the report could not be written; empty when it was.
    QString error;

    [[nodiscard]] bool written() const { return error.isEmpty(); }
};

/// Writes a run's report as a JSON file and an HTML file of the same name, each replaced
/// whole or not at all.
class WriteRunReportUsecase {
public:
    /// `folder`: where reports are named by the time the run started
    /// ("20261217T043938123Z.json", then "-2", "-3" ... when that name is taken).
    /// `jsonPath`: when not empty, the JSON file to write instead (replaced if it exists); the
    /// HTML goes beside it, with the suffix ".html".
    WriteRunReportUsecase(QString folder, QString jsonPath, RunReportTexts texts);

    /// Writes the report; a failure is returned, never thrown.
    [[nodiscard]] RunReportFiles call(const RunReport& report) const;

    /// The HTML file that goes with the JSON file `jsonPath`.
    [[nodiscard]] static QString htmlPathFor(const QString& jsonPath);

private:
    QString m_folder;
    QString m_jsonPath;
    RunReportTexts m_texts;
};

}  // namespace vantrel
