/*
 * Drives exporting the catalogue to a bundle from the screen. start follows the ticked programs,
 * the setters hold the choices, and chooseFileAndExport asks for a target through the file picker
 * and then calls exportTo. run snapshots the selection from the database on the calling thread,
 * writes the bundle in the background, and publishes the phase, counts, the paths not carried or
 * the error, all through changed().
 */
#include "features/bundle/presentation/bundle_export_view_model.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "core/async/async_value.h"
#include "core/async/detached.h"
#include "core/data/database/main_database.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/global_providers.h"
#include "core/providers/selection_providers.h"
#include "core/wrappers/file_picker_wrapper.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/bundle/domain/bundle_export.h"
#include "features/installation/domain/command_executor/background_work.h"

namespace vantrel {

namespace {

// The extensions come from the caller: g++ 12 cannot build an initializer list inside a
// coroutine.
QCoro::Task<> pickTarget(std::shared_ptr<FilePickerWrapper> picker,
                         QPointer<BundleExportViewModel> self, QStringList extensions) {
    // The suggested name sits in the current folder, the same folder the exporter is bound to.
    const QString suggested =
        QDir::current().filePath(QString::fromLatin1("vantrel-catalogue.zip"));
    // Each argument named first: g++ 12 destroys a temporary made inside co_await twice.
    auto picking = picker->pickSaveFile(suggested, std::move(extensions));
    auto path = co_await std::move(picking);
    // Stops when the view model went away while the dialog was open, or the choice was cancelled
    // or empty.
    if (!self || !path || path->isEmpty()) co_return;
    QString chosen = *path;
    // Only a name with no suffix gains ".zip"; "catalogue.tar" is kept as typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QString::fromLatin1(".zip");
    self->exportTo(chosen);
}

}  // namespace

BundleExportViewModel::BundleExportViewModel(QObject* parent) : ProviderViewModel(parent) {}

void BundleExportViewModel::start() {
    // Keeps the ticked ids used when not every program is exported.
    follow(programIdsToInstallProvider, [this](const QStringList& ids) {
        m_ticked = ids;
        Q_EMIT changed();
    });
}

void BundleExportViewModel::setAllPrograms(bool all) {
    // An unchanged value emits nothing.
    if (all == m_allPrograms) return;
    m_allPrograms = all;
    Q_EMIT changed();
}

void BundleExportViewModel::setWithFiles(bool withFiles) {
    if (withFiles == m_withFiles) return;
    m_withFiles = withFiles;
    Q_EMIT changed();
}

void BundleExportViewModel::chooseFileAndExport() {
    // Does nothing when detached or when export is not possible now.
    if (!isAttached() || !canExport()) return;
    auto picker = container().read(filePickerWrapperProvider);
    QPointer<BundleExportViewModel> self(this);
    detached(pickTarget(std::move(picker), self, QStringList{QString::fromLatin1("zip")}),
             QString::fromLatin1("Choosing where to export"));
}

void BundleExportViewModel::exportTo(const QString& path) {
    if (!isAttached() || !canExport()) return;
    detached(run(path), QString::fromLatin1("Exporting the catalogue"));
}

void BundleExportViewModel::reset() {
    // Ignored while working, so a running export's state is not wiped.
    if (m_phase == Phase::Working) return;
    m_phase = Phase::Idle;
    m_bundlePath.clear();
    m_notCarried.clear();
    m_errorKind.clear();
    m_errorDetail.clear();
    Q_EMIT changed();
}

QCoro::Task<> BundleExportViewModel::run(QString path) {
    QPointer<BundleExportViewModel> self(this);
    m_phase = Phase::Working;
    m_bundlePath = path;
    m_errorKind.clear();
    m_errorDetail.clear();
    Q_EMIT changed();
    try {
        // Bound to the current folder.
        const BundleExporter exporter(QDir::currentPath());
        BundleSelection selection;
        selection.all = m_allPrograms;
        if (!m_allPrograms) selection.programIds = m_ticked;
        auto database = container().read(mainDatabaseProvider);
        // The snapshot is taken here, before the background work; the shared pointer lets the
        // worker's copy of the lambda hold it.
        auto snapshot = std::make_shared<BundleSnapshot>(exporter.snapshot(*database, selection));
        // Copied so that toggling withFiles during the write has no effect on it.
        const bool withFiles = m_withFiles;
        auto write = [exporter, snapshot, withFiles, path] {
            return exporter.write(*snapshot, withFiles, path);
        };
        const BundleExportResult result = co_await runInBackground(std::move(write));
        // After the await the view model may be gone; nothing of it is touched then.
        if (!self) co_return;
        m_categories = result.categories;
        m_programs = result.programs;
        m_files = int(result.files.size());
        m_notCarried = result.notCarried;
        m_phase = Phase::Done;
    } catch (...) {
        if (!self) co_return;
        try {
            // Rethrows the caught exception to sort it: a BundleError becomes "refused" with its
            // message, and anything else "failed".
            throw;
        } catch (const BundleError& e) {
            m_errorKind = QString::fromLatin1("refused");
            m_errorDetail = e.message();
        } catch (...) {
            m_errorKind = QString::fromLatin1("failed");
            m_errorDetail = describeException(std::current_exception());
        }
        m_phase = Phase::Failed;
    }
    // Also reached after a failure, with the phase Failed.
    Q_EMIT changed();
}

}  // namespace vantrel
