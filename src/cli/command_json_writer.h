#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/data/entities/commands/base_command.h"

namespace vantrel {

/// Builds one JSON object with its keys in the order they are added (QJsonObject sorts them).
class JsonMembers {
public:
    /// Adds "key": value; value is already JSON text.
    JsonMembers& add(const char* key, const QByteArray& value);
    [[nodiscard]] QByteArray object() const { return '{' + m_text + '}'; }

private:
    QByteArray m_text;
};

/// Writes commands as a JSON array, one object per command, with the keys in record order.
class CommandJsonWriter {
public:
    /// The array, UTF-8 encoded, ending with a line feed.
    [[nodiscard]] static QByteArray toJson(const QList<BaseCommand>& commands);
    /// One command as a JSON object on one line, keys in record order.
    [[nodiscard]] static QByteArray object(const BaseCommand& command);
    /// text as a JSON string literal.
    [[nodiscard]] static QByteArray string(const QString& text);

private:
    [[nodiscard]] static QByteArray path(const FileSystemEntity& entity);
};

}  // namespace vantrel
