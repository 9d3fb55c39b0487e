#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "features/bundle/domain/bundle_format.h"

namespace vantrel {

class MainDatabase;

/// Which programs a bundle carries. Nothing named: the whole catalogue.
struct BundleSelection {
    bool all = false;
    /// Category names: every program of each, and the category itself even when empty.
    QStringList categories;
    /// "CATEGORY/NAME" or NAME; a NAME that several categories hold is ambiguous.
    QStringList programs;
    /// Programs by id (the programs ticked in the window); ids not in the catalogue are ignored.
    QStringList programIds;
};

/// The rows a bundle will carry, read from the catalogue.
struct BundleSnapshot {
    bundle_format::CatalogueDocument catalogue;
    /// script_files row id -> the path the row names, and the program's shown name.
    QMap<QString, QString> scriptPaths;
    QMap<QString, QString> scriptPrograms;
    int categoryCount = 0;
    int programCount = 0;
    int commandCount = 0;
};

/// What an export wrote.
struct BundleExportResult {
    int categories = 0;
    int programs = 0;
    int commands = 0;
    /// Carried files and folders, relative to the working folder.
    QStringList files;
    QStringList folders;
    /// Named paths that were not carried and why ("install/x.exe: does not exist").
    QStringList notCarried;
    qint64 bundleSize = 0;
};

/// Writes bundles of the catalogue of one working folder.
class BundleExporter {
public:
    /// folder: the working folder (absolute), against which relative paths are taken.
    explicit BundleExporter(const QString& folder);

    /// Reads the chosen rows; BundleSelectionError for names that match nothing or several.
    [[nodiscard]] BundleSnapshot snapshot(MainDatabase& database,
                                          const BundleSelection& selection) const;
    /// Collects the scripts (and with withFiles, the files the commands name) and writes the
    /// bundle to outPath through a temporary file that replaces it only when whole. A script
    /// or file that lies outside the working folder is a BundleError and nothing is written.
    /// Touches no database: may run on any thread.
    [[nodiscard]] BundleExportResult write(const BundleSnapshot& snapshot, bool withFiles,
                                           const QString& outPath) const;

private:
    QString m_folder;
};

}  // namespace vantrel
