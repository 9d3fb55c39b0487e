#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/data/entities/commands/base_command.h"

namespace vantrel {

/// Writes commands as a JSON array, one object per command, with the keys in record order.
class CommandJsonWriter {
public:
    /// The array, UTF-8 encoded, ending with a line feed.
    [[nodiscard]] static QByteArray toJson(const QList<BaseCommand>& commands);

private:
    [[nodiscard]] static QByteArray object(const BaseCommand& command);
    [[nodiscard]] static QByteArray string(const QString& text);
    [[nodiscard]] static QByteArray path(const FileSystemEntity& entity);
};

}  // namespace vantrel
