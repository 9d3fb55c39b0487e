#pragma once

#include <QString>
#include <memory>

#include "core/providers/provider_container.h"
#include "features/installation/domain/report/run_report_writer.h"

namespace vantrel {

/// Where run reports are named by their start time: "reports" in the working folder.
extern const StateProvider<QString> runReportFolderProvider;
/// A JSON file to write the report to instead (the HTML beside it); empty: named in the
/// reports folder.
extern const StateProvider<QString> runReportPathProvider;
/// Writes a run's report with the texts of the current language.
extern const Provider<std::shared_ptr<const WriteRunReportUsecase>> writeRunReportUsecaseProvider;

}  // namespace vantrel
