#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

/// Appends text to out as one JSON string (UTF-8, quoted, with every character JSON requires
/// escaped).
void appendJsonString(QByteArray& out, const QString& text);

}  // namespace vantrel
