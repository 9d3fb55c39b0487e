#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "core/providers/provider_view_model.h"
#include "features/bundle/domain/bundle_import.h"

namespace vantrel {

/// The import dialog: picks a bundle, shows what importing it would do (a dry run, with or
/// without replacing), imports it on confirmation and shows what was done. Reading the bundle
/// and moving its files run on a pool thread; the catalogue is written on this thread.
class BundleImportViewModel : public ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum class Phase { Idle, Working, Preview, Done, Failed };
    Q_ENUM(Phase)

private:
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString bundlePath READ bundlePath NOTIFY changed)
    /// Whether existing programs and files with other content are replaced.
    Q_PROPERTY(bool replace READ replace WRITE setReplace NOTIFY changed)
    /// What the preview would do or the import did: one map an entry, with "kind" (category,
    /// program, file, folder), "outcome" (added, matched, replaced, skipped, unchanged),
    /// "name" and "reason" (why it met something already there; empty otherwise).
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    /// The entries that met something already there, in the same form.
    Q_PROPERTY(QVariantList conflicts READ conflicts NOTIFY changed)
    /// Counts by "kind.outcome" ("program.added").
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY changed)
    /// After a failure: "refused" (the bundle), or "failed" (the catalogue or a file).
    Q_PROPERTY(QString errorKind READ errorKind NOTIFY changed)
    /// The failure's own text, in English, shown second.
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY changed)
    /// Files the import could not put in place after writing the catalogue.
    Q_PROPERTY(QStringList notPlaced READ notPlaced NOTIFY changed)

public:
    explicit BundleImportViewModel(QObject* parent = nullptr);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] QString bundlePath() const { return m_bundlePath; }
    [[nodiscard]] bool replace() const { return m_replace; }
    void setReplace(bool replace);
    [[nodiscard]] QVariantList items() const;
    [[nodiscard]] QVariantList conflicts() const;
    [[nodiscard]] QVariantMap counts() const;
    [[nodiscard]] QString errorKind() const { return m_errorKind; }
    [[nodiscard]] QString errorDetail() const { return m_errorDetail; }
    [[nodiscard]] QStringList notPlaced() const { return m_report.notPlaced; }

    /// The open-file dialog, then the preview of the picked bundle.
    Q_INVOKABLE void chooseBundle();
    /// The preview of the bundle at path.
    Q_INVOKABLE void preview(const QString& path);
    /// Imports the previewed bundle.
    Q_INVOKABLE void confirm();
    /// Back to the start (the dialog opens again).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runPreview(QString path);
    QCoro::Task<> runImport(QString path, bool replace);
    void fail(const std::exception_ptr& error);
    void setPhase(Phase phase);

    Phase m_phase = Phase::Idle;
    QString m_bundlePath;
    bool m_replace = false;
    /// The previewed bundle, read without extracting, for a new preview when replace changes.
    std::optional<BundleContents> m_previewed;
    BundleImportReport m_report;
    QString m_errorKind;
    QString m_errorDetail;
    /// Counts the runs: a run that finds a newer one started drops its result.
    int m_generation = 0;
};

}  // namespace vantrel
