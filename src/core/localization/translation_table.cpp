/*
 * Turns a translation JSON document into a flat table of dotted keys. fromFile reads the bytes and
 * hands them to fromJson, which requires a top-level object and lets flatten walk it recursively,
 * joining group names with "."; lookups then use the hash alone.
 */
#include "core/localization/translation_table.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>
#include <algorithm>

namespace vantrel {

namespace {

void flatten(const QJsonObject& object, const QString& prefix, QHash<QString, QString>& out,
             const QString& origin) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        if (it->isString()) {
            // insert replaces, so a literal key "a.b" and a group "a" holding "b" end in one
            // entry.
            out.insert(key, it->toString());
        } else if (it->isObject()) {
            flatten(it->toObject(), key, out, origin);
        } else {
            // Numbers, booleans, arrays and null land here.
            qWarning().noquote() << "Translation" << key << "in" << origin
                                 << "is neither a text nor a group; skipped";
        }
    }
}

}  // namespace

TranslationTable TranslationTable::fromJson(const QByteArray& json, const QString& origin) {
    TranslationTable table;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "Translation file" << origin
                             << "is not a JSON object:" << error.errorString();
        return table;
    }
    flatten(document.object(), {}, table.m_texts, origin);
    return table;
}

TranslationTable TranslationTable::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot read translation file" << path << ":" << file.errorString();
        return {};
    }
    return fromJson(file.readAll(), path);
}

std::optional<QString> TranslationTable::text(const QString& key) const {
    auto it = m_texts.constFind(key);
    // nullopt means absent, as distinct from a text that is present but empty.
    if (it == m_texts.constEnd()) return std::nullopt;
    return *it;
}

QStringList TranslationTable::keys() const {
    // The hash's order is arbitrary, hence the sort.
    QStringList result = m_texts.keys();
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace vantrel
