#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vantrel {

/// Appends text to out as one JSON string (UTF-8, quoted, with every character JSON requires
/// escaped).
void appendJsonString(QByteArray& out, QStringView text);

/// Appends text to out as UTF-8 with the five characters HTML gives a meaning to (& < > " ')
/// written as entities, so it is safe in element content and in quoted attributes.
void appendHtmlEscaped(QByteArray& out, QStringView text);

}  // namespace vantrel
