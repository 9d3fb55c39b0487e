/*
 * Drives the import dialog through its phases. A picked or given path goes to runPreview, which
 * reads the bundle without extracting on a pool thread, plans it against the working folder's
 * catalogue and keeps the read contents so setReplace can plan again without reading. confirm
 * hands the path to runImport, which reads again with extraction, writes the catalogue on this
 * thread and places the files on a pool thread. Each run takes a new m_generation, and after each
 * wait it drops its result if reset or a newer run has raised that number, or if the view model is
 * gone.
 */
#include "features/bundle/presentation/bundle_import_view_model.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "core/async/async_value.h"
#include "core/async/detached.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/providers/data_source_providers.h"
#include "core/providers/global_providers.h"
#include "core/wrappers/file_picker_wrapper.h"
#include "features/bundle/domain/bundle_error.h"
#include "features/installation/domain/command_executor/background_work.h"

namespace vantrel {

namespace {

// Gives each kind the lowercase name QML sees in the item maps and in the counts keys; the empty
// string is only reached by a value outside the enumerators.
QString kindName(BundleImportItem::Kind kind) {
    switch (kind) {
        case BundleImportItem::Kind::category:
            return QString::fromLatin1("category");
        case BundleImportItem::Kind::program:
            return QString::fromLatin1("program");
        case BundleImportItem::Kind::file:
            return QString::fromLatin1("file");
        case BundleImportItem::Kind::folder:
            return QString::fromLatin1("folder");
    }
    return {};
}

// The same for outcomes; with kindName it forms counts keys such as "program.added".
QString outcomeName(BundleImportItem::Outcome outcome) {
    switch (outcome) {
        case BundleImportItem::Outcome::added:
            return QString::fromLatin1("added");
        case BundleImportItem::Outcome::matched:
            return QString::fromLatin1("matched");
        case BundleImportItem::Outcome::replaced:
            return QString::fromLatin1("replaced");
        case BundleImportItem::Outcome::skipped:
            return QString::fromLatin1("skipped");
        case BundleImportItem::Outcome::unchanged:
            return QString::fromLatin1("unchanged");
    }
    return {};
}

// One report entry as the map QML reads; reason is passed as the report holds it.
QVariantMap toMap(const BundleImportItem& item) {
    return {{QString::fromLatin1("kind"), kindName(item.kind)},
            {QString::fromLatin1("outcome"), outcomeName(item.outcome)},
            {QString::fromLatin1("name"), item.name},
            {QString::fromLatin1("reason"), item.reason}};
}

/// The catalogue of the working folder, or nullptr when there is none yet and make is false.
std::shared_ptr<MainDatabase> catalogue(ProviderContainer& container, bool make) {
    // The file at the default path decides whether a catalogue exists; with make true, the folder
    // that file would go in is made before the provider is read.
    const QString path = NativeDatabase::defaultFilePath();
    if (!QFileInfo(path).isFile()) {
        // A preview passes false, so it plans against no catalogue rather than creating one for a
        // dry run.
        if (!make) return nullptr;
        QDir().mkpath(QFileInfo(path).path());
    }
    return container.read(mainDatabaseProvider);
}

// The extensions come from the caller: g++ 12 cannot build an initializer list inside a
// coroutine.
QCoro::Task<> pickBundle(std::shared_ptr<FilePickerWrapper> picker,
                         QPointer<BundleImportViewModel> self, QStringList extensions) {
    // Each argument named first: g++ 12 destroys a temporary made inside co_await twice.
    QString folder = QDir::currentPath();
    auto picking = picker->pickFiles(std::move(extensions), std::move(folder),
                                     FilePickerWrapper::FileType::custom);
    auto files = co_await std::move(picking);
    // The view model may be gone by the time the dialog closes, and a cancelled dialog gives no
    // list or an empty one; only the first picked file is previewed.
    if (!self || !files || files->isEmpty()) co_return;
    self->preview(files->first());
}

}  // namespace

BundleImportViewModel::BundleImportViewModel(QObject* parent) : ProviderViewModel(parent) {}

// Built anew from m_report on each read, so it follows every change that emits changed; the
// unchanged folders left out here still count in the report itself.
QVariantList BundleImportViewModel::items() const {
    QVariantList list;
    for (const BundleImportItem& item : m_report.items) {
        // A folder that is there already is no news.
        if (item.kind == BundleImportItem::Kind::folder &&
            item.outcome == BundleImportItem::Outcome::unchanged) {
            continue;
        }
        list.append(toMap(item));
    }
    return list;
}

QVariantList BundleImportViewModel::conflicts() const {
    QVariantList list;
    for (const BundleImportItem& item : m_report.conflicts()) list.append(toMap(item));
    return list;
}

// Fills all fifteen keys for the three kinds and five outcomes, zeros included, so QML can read
// any key without checking for it; folders get no keys.
QVariantMap BundleImportViewModel::counts() const {
    QVariantMap map;
    for (const auto kind : {BundleImportItem::Kind::category, BundleImportItem::Kind::program,
                            BundleImportItem::Kind::file}) {
        for (const auto outcome :
             {BundleImportItem::Outcome::added, BundleImportItem::Outcome::matched,
              BundleImportItem::Outcome::replaced, BundleImportItem::Outcome::skipped,
              BundleImportItem::Outcome::unchanged}) {
            map.insert(kindName(kind) + QLatin1Char('.') + outcomeName(outcome),
                       m_report.count(kind, outcome));
        }
    }
    return map;
}

// changed is the notify signal of every property, so each phase change makes QML read them all
// again.
void BundleImportViewModel::setPhase(Phase phase) {
    m_phase = phase;
    Q_EMIT changed();
}

void BundleImportViewModel::setReplace(bool replace) {
    // An unchanged value emits nothing and plans nothing.
    if (replace == m_replace) return;
    m_replace = replace;
    // Only a shown preview is planned again, from the kept contents without reading the bundle; in
    // any other phase the new value is only kept for the next preview or confirm.
    if (m_phase == Phase::Preview && m_previewed) {
        try {
            const BundleImporter importer(QDir::currentPath());
            m_report =
                importer.plan(catalogue(container(), false).get(), *m_previewed, m_replace).report;
            m_report.dryRun = true;
        } catch (...) {
            // A throw while planning sends the dialog to Failed, which also drops the kept
            // contents.
            fail(std::current_exception());
            return;
        }
    }
    Q_EMIT changed();
}

void BundleImportViewModel::chooseBundle() {
    if (!isAttached()) return;
    auto picker = container().read(filePickerWrapperProvider);
    // A guarded pointer, since the picker can finish after this object is destroyed; pickBundle
    // checks it before previewing.
    QPointer<BundleImportViewModel> self(this);
    detached(pickBundle(std::move(picker), self, QStringList{QString::fromLatin1("zip")}),
             QString::fromLatin1("Choosing a bundle"));
}

void BundleImportViewModel::preview(const QString& path) {
    if (!isAttached()) return;
    detached(runPreview(path), QString::fromLatin1("Reading a bundle"));
}

void BundleImportViewModel::confirm() {
    // Confirming only from Preview ties the import to a planned bundle; once runImport has set
    // Working, a second confirm is ignored.
    if (!isAttached() || m_phase != Phase::Preview) return;
    detached(runImport(m_bundlePath, m_replace), QString::fromLatin1("Importing a bundle"));
}

void BundleImportViewModel::reset() {
    // Raising the generation makes any run still waiting drop its result rather than overwrite the
    // cleared state.
    ++m_generation;
    m_previewed.reset();
    m_report = {};
    m_bundlePath.clear();
    m_errorKind.clear();
    m_errorDetail.clear();
    m_replace = false;
    setPhase(Phase::Idle);
}

void BundleImportViewModel::fail(const std::exception_ptr& error) {
    // The kept contents are dropped, so a later setReplace has nothing to plan again.
    m_previewed.reset();
    try {
        std::rethrow_exception(error);
    } catch (const BundleError& e) {
        m_errorKind = QString::fromLatin1("refused");
        m_errorDetail = e.message();
    } catch (...) {
        m_errorKind = QString::fromLatin1("failed");
        m_errorDetail = describeException(std::current_exception());
    }
    setPhase(Phase::Failed);
}

QCoro::Task<> BundleImportViewModel::runPreview(QString path) {
    // This run's number; the checks after each wait compare it with m_generation.
    const int generation = ++m_generation;
    QPointer<BundleImportViewModel> self(this);
    m_bundlePath = path;
    m_errorKind.clear();
    m_errorDetail.clear();
    // Old results are cleared before Working, so QML shows no earlier report while this bundle is
    // read.
    m_report = {};
    setPhase(Phase::Working);
    const BundleImporter importer(QDir::currentPath());
    try {
        // The importer and path are copied into the lambda that runs on a pool thread; false reads
        // without extracting.
        auto read = [importer, path] { return importer.read(path, false); };
        BundleContents contents = co_await runInBackground(std::move(read));
        // Resumed on the main thread; a destroyed view model, a reset or a newer run makes this
        // result stale.
        if (!self || self->m_generation != generation) co_return;
        m_report = importer.plan(catalogue(container(), false).get(), contents, m_replace).report;
        m_report.dryRun = true;
        // Kept so that setReplace can plan with a new replace value without reading the file
        // again.
        m_previewed = std::move(contents);
    } catch (...) {
        // The same check before failing, so a stale error cannot overwrite a newer run's state.
        if (!self || self->m_generation != generation) co_return;
        fail(std::current_exception());
        co_return;
    }
    setPhase(Phase::Preview);
}

QCoro::Task<> BundleImportViewModel::runImport(QString path, bool replace) {
    // Taken on entry, so a preview still reading drops its result.
    const int generation = ++m_generation;
    QPointer<BundleImportViewModel> self(this);
    setPhase(Phase::Working);
    const BundleImporter importer(QDir::currentPath());
    try {
        // Read again, extracting this time: the file may have changed since the preview.
        auto read = [importer, path] { return importer.read(path, true); };
        BundleContents contents = co_await runInBackground(std::move(read));
        if (!self || self->m_generation != generation) co_return;
        // Here make is true: importing into a folder that has no catalogue yet creates one.
        auto database = catalogue(container(), true);
        auto plan =
            std::make_shared<BundleImportPlan>(importer.plan(database.get(), contents, replace));
        // The catalogue is written on the main thread, and only then are files placed.
        importer.writeCatalogue(*database, *plan);
        // The lambda holds its own copy of contents.staging for as long as it lives.
        auto place = [importer, plan, staging = contents.staging] { importer.placeFiles(*plan); };
        co_await runInBackground(std::move(place));
        if (!self) co_return;
        // The import's own report replaces the preview's.
        m_report = plan->report;
        // The contents are no longer needed, because setReplace only plans again in Preview.
        m_previewed.reset();
    } catch (...) {
        if (!self || self->m_generation != generation) co_return;
        fail(std::current_exception());
        co_return;
    }
    setPhase(Phase::Done);
}

}  // namespace vantrel
