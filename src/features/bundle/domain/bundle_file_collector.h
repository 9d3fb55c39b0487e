#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantrel {

/// The files and folders a bundle carries, by their path below the working folder.
class BundleFileCollector {
public:
    explicit BundleFileCollector(QString folder) : m_folder(std::move(folder)) {}

    /// A script: it must exist and lie inside the working folder. Returns its relative path.
    QString addScript(const QString& path, const QString& program);

    /// A path a command names. Carried when it is relative or lies inside the working folder;
    /// what lies elsewhere (a system program) stays where it is.
    void addNamed(const QString& path);

    QMap<QString, QString> files;  ///< relative path -> absolute path
    QMap<QString, qint64> sizes;
    QSet<QString> folders;
    QStringList notCarried;

private:
    /// The canonical form of absolute, which must lie inside the working folder.
    [[nodiscard]] QString checkedCanonical(const QString& named, const QString& absolute) const;
    [[nodiscard]] QString relativeOf(const QString& absolute, const QString& canonical) const;
    QString addFile(const QString& named, const QString& absolute);
    void addFolder(const QString& named, const QString& absolute);
    void walk(const QString& relative, const QString& canonical, QSet<QString>& visited);

    QString m_folder;
};

}  // namespace vantrel
