#pragma once

#include <QQuickImageProvider>
#include <QString>
#include <QUrl>

class QQmlEngine;

namespace vantrel {

/// Draws the application's own vector pictures (the SVG files under assets/) for Image and
/// icon sources: "image://vectors/fluent/add_20_regular.svg" is assets/fluent/add_20_regular.svg
/// drawn at the size the item asks for.
///
/// A file URL would go through the image format plugins, and the first such image makes
/// Qt load every installed plugin to learn the formats it could try; these pictures need
/// none of them.
class VectorImageProvider : public QQuickImageProvider {
public:
    VectorImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    /// The image URL of a picture, given by its path below assets/.
    [[nodiscard]] static QUrl url(const QString& assetPath);
    /// Makes the pictures available to the engine's items.
    static void install(QQmlEngine& engine);
};

}  // namespace vantrel
