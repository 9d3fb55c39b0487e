#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/data/database/sql_value.h"

namespace vantrel {

class TableInfo;

/// The layout of a bundle file: a zip archive holding
///   manifest.json   the format version, the Vantrel version, every carried entry and its size
///   catalogue.json  the chosen rows of every catalogue table, every column, ids included
///   files/…         the carried files, under their path relative to the working folder
namespace bundle_format {

/// The format this build writes and the newest it reads. 2: a command row may hold
/// continues_on_failure (absent in a row of format 1: the command ends its program when it fails).
constexpr int kFormatVersion = 2;
/// The catalogue schema whose every column a row of format 1 holds. A column added after it is
/// written into a row only when it holds a value, so that a row that uses none of them has the
/// fields a row of format 1 has.
constexpr int kSchemaOfFormat1 = 2;
inline const QString kManifestName = QStringLiteral("manifest.json");
inline const QString kCatalogueName = QStringLiteral("catalogue.json");
inline const QString kFilesFolder = QStringLiteral("files/");
/// The most a manifest may hold; a bigger one is refused before it is read.
constexpr qint64 kManifestLimit = qint64{8} * 1024 * 1024;

/// The most a catalogue.json may hold, whatever the manifest states.
constexpr qint64 kCatalogueLimit = qint64{256} * 1024 * 1024;

/// Whether relative (below the working folder) names the catalogue database or one of
/// SQLite's files beside it, which a bundle never carries or replaces.
[[nodiscard]] bool isCatalogueFile(const QString& relative);

/// Whether name is a relative path that stays inside the folder it is taken in on every
/// platform: not empty, no "." or ".." part (also as Windows reads it, trailing dots and
/// spaces dropped), no leading "/" or "\", no drive letter or other ":", no empty part, no
/// NUL. One trailing "/" is allowed when folder is set.
[[nodiscard]] bool isSafeRelativeName(const QString& name, bool folder = false);

/// What manifest.json says.
struct Manifest {
    int formatVersion = kFormatVersion;
    QString vantrelVersion;
    /// Entry name -> size in bytes, for every carried file and catalogue.json.
    QMap<QString, qint64> sizes;
    /// The carried folders (below files/, ending in "/"), for folders that hold nothing.
    QStringList folders;

    [[nodiscard]] QByteArray toJson() const;
    /// Throws BundleError for anything a manifest of a readable format does not hold.
    [[nodiscard]] static Manifest fromJson(const QByteArray& json);
};

/// The raw rows of one table, each in the table's column order.
using TableRows = QList<SqlRow>;

/// What catalogue.json holds.
struct CatalogueDocument {
    /// By table name; every catalogue table is present, possibly empty.
    QMap<QString, TableRows> tables;
    /// script_files row id -> the carried script, relative to the working folder.
    QMap<QString, QString> scripts;

    [[nodiscard]] QByteArray toJson() const;
    /// Throws BundleError naming the table and row of the first value that does not fit.
    [[nodiscard]] static CatalogueDocument fromJson(const QByteArray& json);
};

/// The column's value in row, by column name.
[[nodiscard]] const SqlValue& column(const TableInfo& table, const SqlRow& row,
                                     const QString& name);
[[nodiscard]] SqlValue& column(const TableInfo& table, SqlRow& row, const QString& name);
/// The column's text ("" for NULL or an integer).
[[nodiscard]] QString textOf(const TableInfo& table, const SqlRow& row, const QString& name);
/// text in double quotes, as a message names a path or a program.
[[nodiscard]] QString quoted(const QString& text);

}  // namespace bundle_format

}  // namespace vantrel
