#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantrel {

/// The texts of one translation file. Nested JSON objects are addressed by dotted keys, so
/// {"commandNames": {"copy": "Copy"}} holds "commandNames.copy", and a plural key holds its
/// sub-keys ("installSelectedPrograms.one", ...).
class TranslationTable {
public:
    TranslationTable() = default;

    /// Parses a JSON object. Entries that are neither text nor object are skipped with a warning;
    /// a document that is not a JSON object gives an empty table and a warning.
    [[nodiscard]] static TranslationTable fromJson(const QByteArray& json,
                                                   const QString& origin = {});
    /// Reads and parses a file (a resource path works); an unreadable file gives an empty table.
    [[nodiscard]] static TranslationTable fromFile(const QString& path);

    [[nodiscard]] std::optional<QString> text(const QString& key) const;
    /// Every dotted key, sorted.
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] bool isEmpty() const { return m_texts.isEmpty(); }

private:
    QHash<QString, QString> m_texts;
};

}  // namespace vantrel
