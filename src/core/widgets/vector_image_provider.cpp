#include "core/widgets/vector_image_provider.h"

#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

namespace vantrel {

namespace {

const QString kProviderName = QStringLiteral("vectors");

/// The size to draw at: the requested one, a missing side following the picture's shape.
QSize drawingSize(const QSize& natural, const QSize& requested) {
    // With no natural size to scale from, the request is used as it is; if it is also invalid, a
    // null size is returned and requestImage returns no image.
    if (natural.isEmpty()) return requested.isValid() ? requested : QSize();
    const int width = requested.width();
    const int height = requested.height();
    if (width > 0 && height > 0) return {width, height};
    // Example: natural 100x50 with requested width 40 and no height gives 40x20; qMax keeps a very
    // flat picture from reaching height 0.
    if (width > 0)
        return {width, qMax(1, qRound(qreal(natural.height()) * width / natural.width()))};
    if (height > 0) {
        return {qMax(1, qRound(qreal(natural.width()) * height / natural.height())), height};
    }
    // With no usable side requested, such as -1x-1, the picture is drawn at its own size.
    return natural;
}

}  // namespace

VectorImageProvider::VectorImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage VectorImageProvider::requestImage(const QString& id, QSize* size,
                                         const QSize& requestedSize) {
    // Only files of the bundled assets folder, never a path that leaves it.
    if (id.isEmpty() || id.contains(QStringLiteral("..")) || id.startsWith(QLatin1Char('/'))) {
        return {};
    }
    // The ":" prefix makes this a path in the Qt resource system, not on disk.
    QSvgRenderer renderer(QStringLiteral(":/qt/qml/Vantrel/assets/") + id);
    if (!renderer.isValid()) return {};
    const QSize natural = renderer.defaultSize();
    // The engine is told the picture's natural size, not the drawn size.
    if (size) *size = natural;
    const QSize target = drawingSize(natural, requestedSize);
    // A zero side, for example a request of 0x0, yields no image rather than an empty QImage to
    // paint on.
    if (target.isEmpty()) return {};
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are not initialized, so the fill gives a clear background behind the
    // picture.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // When both sides are requested and their shape differs from the picture's, the picture is
    // fitted inside rather than stretched.
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    return image;
}

QUrl VectorImageProvider::url(const QString& assetPath) {
    return QUrl(QStringLiteral("image://") + kProviderName + QLatin1Char('/') + assetPath);
}

void VectorImageProvider::install(QQmlEngine& engine) {
    // Checking first lets install be called more than once on the same engine; the engine owns the
    // provider once it is added.
    if (!engine.imageProvider(kProviderName)) {
        engine.addImageProvider(kProviderName, new VectorImageProvider);
    }
}

}  // namespace vantrel
