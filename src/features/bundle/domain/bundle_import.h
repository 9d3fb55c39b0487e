#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "features/bundle/domain/bundle_format.h"

class QTemporaryDir;

namespace vantrel {

class MainDatabase;

/// A bundle read whole and checked: its manifest, its catalogue rows (checked against the
/// catalogue's own rules in a scratch database) and its files, extracted to a staging folder
/// inside the working folder when asked.
struct BundleContents {
    struct File {
        QString relative;  ///< below the working folder, "/" between parts
        qint64 size = 0;
        QByteArray sha256;
        QString staged;  ///< the extracted copy; empty when nothing was extracted
    };
    bundle_format::Manifest manifest;
    bundle_format::CatalogueDocument catalogue;
    QList<File> files;
    QStringList folders;  ///< below the working folder
    std::shared_ptr<QTemporaryDir> staging;
};

/// One thing an import adds, replaces, skips or finds already there.
struct BundleImportItem {
    enum class Kind { category, program, file, folder };
    enum class Outcome { added, matched, replaced, skipped, unchanged };
    Kind kind = Kind::program;
    Outcome outcome = Outcome::added;
    /// A category's name, "CATEGORY/NAME" for a program, the relative path of a file.
    QString name;
    /// Why it met something already there (empty for a plain addition).
    QString reason;
    QString bundleId;
    QString id;  ///< the id in the catalogue after the import

    [[nodiscard]] bool isConflict() const {
        return outcome == Outcome::skipped || outcome == Outcome::replaced;
    }
};

/// What an import does (or, for a dry run, would do), in bundle order.
struct BundleImportReport {
    bool dryRun = false;
    bool replace = false;
    QList<BundleImportItem> items;
    /// Files that could not be put in place after the catalogue was written, with the reason.
    QStringList notPlaced;

    [[nodiscard]] int count(BundleImportItem::Kind kind, BundleImportItem::Outcome outcome) const;
    [[nodiscard]] QList<BundleImportItem> conflicts() const;
    /// One line an item, then a summary line.
    [[nodiscard]] QByteArray toText() const;
    [[nodiscard]] QByteArray toJson() const;
};

/// The import worked out against the catalogue as it is: the rows to write, with their final
/// ids, and the files to put in place.
struct BundleImportPlan {
    BundleImportReport report;
    /// Rows to insert, by table name, in bundle order.
    QMap<QString, bundle_format::TableRows> inserts;
    /// Existing programs whose commands and script go and whose row is rewritten.
    QList<bundle_format::TableRows::value_type> programUpdates;
    QStringList replacedProgramIds;
    QStringList addedCategoryIds;
    /// Files to move from staging into place: relative path -> staged copy.
    QMap<QString, QString> placements;
    QStringList foldersToMake;
};

/// Takes bundles into the catalogue of one working folder.
class BundleImporter {
public:
    /// folder: the working folder (absolute).
    explicit BundleImporter(const QString& folder);

    /// Reads and checks the bundle at path; with extract, its files go to a fresh staging
    /// folder inside the working folder (removed with the last copy of the result). A
    /// hostile, damaged or newer bundle is a BundleError, and nothing is left behind. Touches
    /// no catalogue: may run on any thread.
    [[nodiscard]] BundleContents read(const QString& path, bool extract) const;
    /// Works out the import against database (nullptr: there is no catalogue yet). Reads only.
    /// A carried file whose place leads out of the working folder through a link is a
    /// BundleError.
    [[nodiscard]] BundleImportPlan plan(MainDatabase* database, const BundleContents& contents,
                                        bool replace) const;
    /// Writes the plan's rows in one transaction: all of them or, on an error, none.
    void writeCatalogue(MainDatabase& database, const BundleImportPlan& plan) const;
    /// Moves the staged files into place and makes the folders; what fails is listed in the
    /// report's notPlaced. May run on any thread.
    void placeFiles(BundleImportPlan& plan) const;

    [[nodiscard]] const QString& folder() const { return m_folder; }

private:
    QString m_folder;
};

}  // namespace vantrel
