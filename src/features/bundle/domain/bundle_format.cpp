/*
 * Turns a bundle's manifest.json and catalogue.json into checked structures and back, and decides
 * which relative names a bundle may use. Both fromJson readers parse with parseObject and then
 * check each field. At the first value that does not fit they throw BundleError, with a message
 * naming the entry, table, row or column. Table and column names are looked up in
 * MainDatabase::tables(), so the catalogue's schema decides which tables and columns a document
 * may hold and the value order of each SqlRow. The column, textOf and quoted helpers let callers
 * read rows by column name and name values in messages.
 */
#include "features/bundle/domain/bundle_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "core/data/database/main_database.h"
#include "features/bundle/domain/bundle_error.h"

namespace vantrel::bundle_format {

namespace {

// what names the entry in every message, e.g. "manifest.json does not parse: … at byte 12"; both a
// syntax error and a valid document whose top level is an array throw.
QJsonObject parseObject(const QByteArray& json, const QString& what) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw BundleError(QStringLiteral("%1 does not parse: %2 at byte %3")
                              .arg(what, error.errorString())
                              .arg(error.offset));
    }
    if (!document.isObject())
        throw BundleError(QStringLiteral("%1 is not a JSON object").arg(what));
    return document.object();
}

/// A JSON number that is a whole number, as qint64.
bool wholeNumber(const QJsonValue& value, qint64& out) {
    // Only JSON numbers count, so the string "3" is refused; a fraction such as 2.5, an infinity
    // or a NaN is refused too, while 3.0 gives 3.
    if (!value.isDouble()) return false;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number) return false;
    // toInteger returns the stored integer when the value is a whole number that fits qint64, and
    // otherwise the given default, the double converted to qint64.
    out = value.toInteger(qint64(number));
    return true;
}

// Linear search by exact name; nullptr when no catalogue table has it, which
// CatalogueDocument::fromJson turns into an error.
const TableInfo* tableNamed(const QString& name) {
    for (const TableInfo* table : MainDatabase::tables()) {
        if (table->name() == name) return table;
    }
    return nullptr;
}

// The position follows the table's column order, the same order in which a SqlRow holds its
// values; -1 for a name the table lacks.
qsizetype columnIndex(const TableInfo& table, const QString& name) {
    const auto& columns = table.columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) return qsizetype(i);
    }
    return -1;
}

}  // namespace

bool isCatalogueFile(const QString& relative) {
#ifdef Q_OS_WIN
    // On Windows the name is compared with forward slashes and in lower case, so
    // "Data\Vantrel_DB.sqlite-WAL" matches; elsewhere the comparison is exact and case-sensitive.
    const QString name = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
#else
    const QString& name = relative;
#endif
    // The database itself plus the -journal, -wal and -shm names SQLite gives the files beside it:
    // four names in all.
    const QString database = QStringLiteral("data/vantrel_db.sqlite");
    return name == database || name == database + QStringLiteral("-journal") ||
           name == database + QStringLiteral("-wal") || name == database + QStringLiteral("-shm");
}

bool isSafeRelativeName(const QString& name, bool folder) {
    // Works on a copy: for a folder one trailing "/" is dropped, then bans on the whole name are
    // checked, then each part. "files/a/" passes with folder set, but without it the empty last
    // part fails.
    QString rest = name;
    if (folder && rest.endsWith(QLatin1Char('/'))) rest.chop(1);
    // Refusing every ":" also covers drive-relative Windows names such as "C:x".
    if (rest.isEmpty() || rest.contains(QChar(0)) || rest.contains(QLatin1Char(':'))) return false;
    if (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('\\'))) return false;
    // Both separators split on every platform, so a "\" inside a name counts as a separator even
    // where the system would not treat it as one.
    const QStringList parts = rest.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString& part : parts) {
        // An empty part comes from "a//b" or from a trailing separator.
        if (part.isEmpty()) return false;
        // Windows drops trailing dots and spaces: "..  " is "..", ". " is ".".
        QString trimmed = part;
        // Stripping trailing dots and spaces empties any part made only of them, such as "..",
        // "..." or ". ", so all are refused; "a." survives as "a" and is allowed.
        while (!trimmed.isEmpty() &&
               (trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char(' ')))) {
            trimmed.chop(1);
        }
        if (trimmed.isEmpty()) return false;
    }
    return true;
}

// ---- manifest ------------------------------------------------------------------------------

QByteArray Manifest::toJson() const {
    QJsonArray entries;
    // QMap iterates in key order, so the files array comes out sorted by path.
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        entries.append(
            QJsonObject{{QStringLiteral("path"), it.key()}, {QStringLiteral("size"), it.value()}});
    }
    QJsonObject root{{QStringLiteral("formatVersion"), formatVersion},
                     {QStringLiteral("vantrelVersion"), vantrelVersion},
                     {QStringLiteral("files"), entries},
                     {QStringLiteral("folders"), QJsonArray::fromStringList(folders)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Manifest Manifest::fromJson(const QByteArray& json) {
    const QJsonObject root = parseObject(json, kManifestName);
    Manifest manifest;
    qint64 version = 0;
    // A missing, fractional or below-1 version counts as no version at all.
    if (!wholeNumber(root.value(QStringLiteral("formatVersion")), version) || version < 1) {
        throw BundleError(QStringLiteral("%1 states no format version").arg(kManifestName));
    }
    // Older formats are read. A newer one is refused with both numbers named, e.g. format 3
    // against a kFormatVersion of 2.
    if (version > kFormatVersion) {
        throw BundleError(QStringLiteral("the bundle was made by a newer Vantrel (bundle format "
                                         "%1; this Vantrel reads format %2 and older)")
                              .arg(version)
                              .arg(kFormatVersion));
    }
    manifest.formatVersion = int(version);
    // A missing or non-string vantrelVersion gives an empty string rather than an error.
    manifest.vantrelVersion = root.value(QStringLiteral("vantrelVersion")).toString();
    const QJsonValue files = root.value(QStringLiteral("files"));
    if (!files.isArray()) {
        throw BundleError(QStringLiteral("%1 lists no files").arg(kManifestName));
    }
    for (const auto& value : files.toArray()) {
        // A non-object element becomes an empty object, whose empty path then fails the safe-name
        // check.
        const QJsonObject entry = value.toObject();
        const QString path = entry.value(QStringLiteral("path")).toString();
        qint64 size = -1;
        if (!isSafeRelativeName(path) || !wholeNumber(entry.value(QStringLiteral("size")), size) ||
            size < 0) {
            throw BundleError(QStringLiteral("%1 holds an entry without a safe path and a size: %2")
                                  .arg(kManifestName, QString::fromUtf8(QJsonDocument(entry).toJson(
                                                          QJsonDocument::Compact))));
        }
        // Besides being safe, a path must be catalogue.json itself or lie below files/.
        // "manifest.json" or "other/x" is refused.
        if (path != kCatalogueName && !path.startsWith(kFilesFolder)) {
            throw BundleError(
                QStringLiteral("%1 lists %2, which no bundle carries").arg(kManifestName, path));
        }
        // A JSON array may repeat a path. A repeat is refused rather than letting the later size
        // replace the earlier.
        if (manifest.sizes.contains(path)) {
            throw BundleError(QStringLiteral("%1 lists %2 twice").arg(kManifestName, path));
        }
        manifest.sizes.insert(path, size);
    }
    // An absent "folders" key reads as an empty array, so the key is optional. Each folder must be
    // safe, lie below files/ and end in "/", e.g. "files/logs/".
    for (const auto& value : root.value(QStringLiteral("folders")).toArray()) {
        const QString path = value.toString();
        if (!isSafeRelativeName(path, true) || !path.startsWith(kFilesFolder) ||
            !path.endsWith(QLatin1Char('/'))) {
            throw BundleError(
                QStringLiteral("%1 lists the folder \"%2\", which is not a safe folder name")
                    .arg(kManifestName, path));
        }
        manifest.folders.append(path);
    }
    // BundleImporter::read relies on this check when it dereferences the catalogue bytes it reads.
    if (!manifest.sizes.contains(kCatalogueName)) {
        throw BundleError(QStringLiteral("%1 does not list %2").arg(kManifestName, kCatalogueName));
    }
    return manifest;
}

// ---- catalogue -----------------------------------------------------------------------------

const SqlValue& column(const TableInfo& table, const SqlRow& row, const QString& name) {
    // The name must be one of the table's columns; the lookup scans the columns linearly.
    return row.at(size_t(columnIndex(table, name)));
}

SqlValue& column(const TableInfo& table, SqlRow& row, const QString& name) {
    return row.at(size_t(columnIndex(table, name)));
}

QString textOf(const TableInfo& table, const SqlRow& row, const QString& name) {
    const SqlValue& value = column(table, row, name);
    // Only a text value yields text. A NULL (monostate) or an integer yields "", so a caller
    // cannot tell an empty text from NULL here.
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    return {};
}

QString quoted(const QString& text) {
    // Nothing is escaped: a quote inside text stays as it is.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QByteArray CatalogueDocument::toJson() const {
    QJsonObject tablesObject;
    // Tables go out in MainDatabase::tables() order. A table missing from tables is written as an
    // empty array, so the output names every catalogue table.
    for (const TableInfo* table : MainDatabase::tables()) {
        QJsonArray rows;
        for (const SqlRow& row : tables.value(table->name())) {
            QJsonObject object;
            // Each row is read by position, so it must hold a value for every column, in the
            // table's column order, as fromJson builds it.
            for (size_t i = 0; i < table->columns().size(); ++i) {
                const ColumnInfo& column = table->columns()[i];
                const SqlValue& value = row.at(i);
                // A default QJsonValue is JSON null and stays null for a NULL (monostate) value.
                QJsonValue json;
                if (const auto* text = std::get_if<QString>(&value)) json = *text;
                if (const auto* number = std::get_if<qint64>(&value)) json = *number;
                // A NULL in a column added after schema kSchemaOfFormat1 is left out, while a NULL
                // in an older column is written as null; a set value is always written.
                if (json.isNull() && column.sinceVersion > kSchemaOfFormat1) continue;
                object.insert(column.name, json);
            }
            rows.append(object);
        }
        tablesObject.insert(table->name(), rows);
    }
    QJsonArray scriptArray;
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
        scriptArray.append(QJsonObject{{QStringLiteral("scriptFileId"), it.key()},
                                       {QStringLiteral("file"), it.value()}});
    }
    // The catalogue is stamped with this build's kFormatVersion.
    QJsonObject root{{QStringLiteral("formatVersion"), kFormatVersion},
                     {QStringLiteral("tables"), tablesObject},
                     {QStringLiteral("scripts"), scriptArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

CatalogueDocument CatalogueDocument::fromJson(const QByteArray& json) {
    const QJsonObject root = parseObject(json, kCatalogueName);
    const QJsonValue tablesValue = root.value(QStringLiteral("tables"));
    if (!tablesValue.isObject()) {
        throw BundleError(QStringLiteral("%1 holds no tables").arg(kCatalogueName));
    }
    const QJsonObject tablesObject = tablesValue.toObject();
    // Unknown table names are checked across the whole object before any row is read.
    for (auto it = tablesObject.begin(); it != tablesObject.end(); ++it) {
        if (!tableNamed(it.key())) {
            throw BundleError(QStringLiteral("%1 holds a table \"%2\" that Vantrel does not have")
                                  .arg(kCatalogueName, it.key()));
        }
    }
    CatalogueDocument document;
    for (const TableInfo* table : MainDatabase::tables()) {
        // A table missing from the JSON reads as undefined, and its toArray() is empty, so every
        // catalogue table ends up in document.tables, possibly with no rows.
        const QJsonValue rowsValue = tablesObject.value(table->name());
        if (!rowsValue.isUndefined() && !rowsValue.isArray()) {
            throw BundleError(QStringLiteral("%1: the table %2 is not a list of rows")
                                  .arg(kCatalogueName, table->name()));
        }
        TableRows rows;
        const QJsonArray array = rowsValue.toArray();
        for (qsizetype r = 0; r < array.size(); ++r) {
            // Row numbers in messages count from 1.
            const QString where = QStringLiteral("%1: row %2 of %3")
                                      .arg(kCatalogueName)
                                      .arg(r + 1)
                                      .arg(table->name());
            if (!array.at(r).isObject())
                throw BundleError(where + QStringLiteral(" is not an object"));
            const QJsonObject object = array.at(r).toObject();
            // Keys are checked against the table's columns first, so a misspelt column is
            // reported, not silently dropped.
            for (auto c = object.begin(); c != object.end(); ++c) {
                if (columnIndex(*table, c.key()) < 0) {
                    throw BundleError(
                        QStringLiteral("%1 has a column \"%2\" that Vantrel does not have")
                            .arg(where, c.key()));
                }
            }
            SqlRow row;
            // Values are appended in the table's column order, whatever the JSON key order, so
            // each SqlRow lines up with columnIndex positions.
            for (const ColumnInfo& info : table->columns()) {
                const QJsonValue value = object.value(info.name);
                // An explicit null and an absent key are treated alike; either is allowed only in
                // a nullable column.
                if (value.isNull() || value.isUndefined()) {
                    if (!info.nullable) {
                        throw BundleError(
                            QStringLiteral("%1 has no value for \"%2\"").arg(where, info.name));
                    }
                    row.emplace_back(std::monostate{});
                    continue;
                }
                if (info.type == ColumnInfo::Type::text) {
                    if (!value.isString()) {
                        throw BundleError(
                            QStringLiteral("%1: \"%2\" is not a text").arg(where, info.name));
                    }
                    const QString text = value.toString();
                    if (text.contains(QChar(0))) {
                        throw BundleError(
                            QStringLiteral("%1: \"%2\" holds a NUL").arg(where, info.name));
                    }
                    row.emplace_back(text);
                } else {
                    // Every non-text column takes a whole number through wholeNumber: 4.0 is
                    // accepted as 4, while 4.5 or "4" is refused.
                    qint64 number = 0;
                    if (!wholeNumber(value, number)) {
                        throw BundleError(QStringLiteral("%1: \"%2\" is not a whole number")
                                              .arg(where, info.name));
                    }
                    row.emplace_back(number);
                }
            }
            rows.append(std::move(row));
        }
        document.tables[table->name()] = std::move(rows);  // insert() would copy them
    }
    const QJsonValue scriptsValue = root.value(QStringLiteral("scripts"));
    if (!scriptsValue.isUndefined() && !scriptsValue.isArray()) {
        throw BundleError(QStringLiteral("%1: \"scripts\" is not a list").arg(kCatalogueName));
    }
    // An absent "scripts" key gives an empty array. A non-object element yields empty strings and
    // fails, and a repeated scriptFileId replaces the earlier file, since QMap::insert overwrites.
    for (const auto& value : scriptsValue.toArray()) {
        const QString id = value.toObject().value(QStringLiteral("scriptFileId")).toString();
        const QString file = value.toObject().value(QStringLiteral("file")).toString();
        // Only the file is checked for safety; the id need only be non-empty, and
        // BundleImporter::read later matches it against the script_files rows.
        if (id.isEmpty() || !isSafeRelativeName(file)) {
            throw BundleError(QStringLiteral("%1 names a script without a safe path: \"%2\"")
                                  .arg(kCatalogueName, file));
        }
        document.scripts.insert(id, file);
    }
    return document;
}

}  // namespace vantrel::bundle_format
