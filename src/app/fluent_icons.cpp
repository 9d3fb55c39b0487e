/*
 * Builds the image URLs of the bundled Fluent glyphs through VectorImageProvider.
 */
#include "app/fluent_icons.h"

#include "core/widgets/vector_image_provider.h"

namespace vantrel {

FluentIcons::FluentIcons(QObject* parent) : QObject(parent) {}

// For example, "arrow_left_20_regular" gives the provider URL for
// "fluent/arrow_left_20_regular.svg".
QUrl FluentIcons::url(const QString& glyph) {
    return VectorImageProvider::url(QStringLiteral("fluent/") + glyph + QStringLiteral(".svg"));
}

}  // namespace vantrel
