#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include "core/providers/provider_view_model.h"

namespace vantrel {

/// The export dialog: the whole catalogue or the programs ticked on the home page, with or
/// without the files their commands name, written to a bundle the user names in the save
/// dialog. The catalogue is read on this thread; the files are gathered and the bundle written
/// on a pool thread.
class BundleExportViewModel : public ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum class Phase { Idle, Working, Done, Failed };
    Q_ENUM(Phase)

protected:
    void start() override;

private:
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    /// The whole catalogue; otherwise the programs ticked on the home page.
    Q_PROPERTY(bool allPrograms READ allPrograms WRITE setAllPrograms NOTIFY changed)
    Q_PROPERTY(bool withFiles READ withFiles WRITE setWithFiles NOTIFY changed)
    /// How many programs are ticked on the home page.
    Q_PROPERTY(int tickedCount READ tickedCount NOTIFY changed)
    Q_PROPERTY(bool canExport READ canExport NOTIFY changed)
    Q_PROPERTY(QString bundlePath READ bundlePath NOTIFY changed)
    Q_PROPERTY(int categoryCount READ categoryCount NOTIFY changed)
    Q_PROPERTY(int programCount READ programCount NOTIFY changed)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY changed)
    /// Named paths left out ("install/x.exe: does not exist").
    Q_PROPERTY(QStringList notCarried READ notCarried NOTIFY changed)
    /// After a failure: "refused" (a file outside the working folder) or "failed".
    Q_PROPERTY(QString errorKind READ errorKind NOTIFY changed)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY changed)

public:
    explicit BundleExportViewModel(QObject* parent = nullptr);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool allPrograms() const { return m_allPrograms; }
    void setAllPrograms(bool all);
    [[nodiscard]] bool withFiles() const { return m_withFiles; }
    void setWithFiles(bool withFiles);
    [[nodiscard]] int tickedCount() const { return int(m_ticked.size()); }
    [[nodiscard]] bool canExport() const {
        return m_phase != Phase::Working && (m_allPrograms || !m_ticked.isEmpty());
    }
    [[nodiscard]] QString bundlePath() const { return m_bundlePath; }
    [[nodiscard]] int categoryCount() const { return m_categories; }
    [[nodiscard]] int programCount() const { return m_programs; }
    [[nodiscard]] int fileCount() const { return m_files; }
    [[nodiscard]] QStringList notCarried() const { return m_notCarried; }
    [[nodiscard]] QString errorKind() const { return m_errorKind; }
    [[nodiscard]] QString errorDetail() const { return m_errorDetail; }

    /// The save dialog, then the export to the file named there.
    Q_INVOKABLE void chooseFileAndExport();
    /// Exports to path.
    Q_INVOKABLE void exportTo(const QString& path);
    /// Back to the start (the dialog opens again).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> run(QString path);

    Phase m_phase = Phase::Idle;
    bool m_allPrograms = true;
    bool m_withFiles = false;
    QStringList m_ticked;
    QString m_bundlePath;
    int m_categories = 0;
    int m_programs = 0;
    int m_files = 0;
    QStringList m_notCarried;
    QString m_errorKind;
    QString m_errorDetail;
};

}  // namespace vantrel
