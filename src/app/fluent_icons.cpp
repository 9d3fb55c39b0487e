#include "app/fluent_icons.h"

namespace vantrel {

FluentIcons::FluentIcons(QObject* parent) : QObject(parent) {}

QUrl FluentIcons::url(const QString& glyph) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantrel/assets/fluent/") + glyph +
                QStringLiteral(".svg"));
}

}  // namespace vantrel
