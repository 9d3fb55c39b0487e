/*
 * Checks that the vector image provider draws bundled SVG assets at the size asked for, reports
 * each picture's natural size, gives a null image for ids outside the assets or naming nothing,
 * and builds image URLs. A requested side of zero or below is filled in from the other side by the
 * picture's aspect ratio. An invalid QSize gives the natural size. paintedShare tells a drawn
 * picture from a blank canvas of the right size.
 */
#include "core/widgets/vector_image_provider.h"

#include <gtest/gtest.h>

#include <QImage>

namespace vantrel {
namespace {

/// The share of the image's pixels that are not fully transparent.
double paintedShare(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        // A pixel counts as painted when its alpha is above zero. The bool comparison adds 0 or 1.
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    }
    // For an empty image this is 0.0 / 0.0, which is NaN, so the EXPECT_GT below would fail rather
    // than pass.
    return double(painted) / (image.width() * image.height());
}

// The cases trace the size rule. (120, 0) keeps the 240:192 ratio, so the height is 120 * 192 /
// 240 = 96. (-1, 96) gives a width of 96 * 240 / 192 = 120. QSize() falls back to 240 x 192, and
// the 20 x 20 glyph scales up to 40 x 40.
TEST(VectorImageProvider, drawsABundledPictureAtTheRequestedSize) {
    VectorImageProvider provider;
    struct Case {
        const char* id;
        QSize requested;
        QSize natural;
        QSize expected;
    };
    // vec_list.svg is 240 x 192; the glyphs are 20 x 20.
    const QList<Case> cases{
        {"vectors/vec_list.svg", QSize(300, 240), QSize(240, 192), QSize(300, 240)},
        {"vectors/vec_list.svg", QSize(120, 0), QSize(240, 192), QSize(120, 96)},
        {"vectors/vec_list.svg", QSize(-1, 96), QSize(240, 192), QSize(120, 96)},
        {"vectors/vec_list.svg", QSize(), QSize(240, 192), QSize(240, 192)},
        {"fluent/add_20_regular.svg", QSize(40, 40), QSize(20, 20), QSize(40, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.requested.width()) + "x" +
                     std::to_string(c.requested.height()));
        QSize natural;
        // natural is written through the pointer, so it starts default-constructed and is compared
        // after the call.
        const QImage image = provider.requestImage(c.id, &natural, c.requested);
        EXPECT_EQ(natural, c.natural);
        EXPECT_EQ(image.size(), c.expected);
        // Drawn, not an empty canvas of the right size.
        EXPECT_GT(paintedShare(image), 0.02);
    }
}

// Ids that climb out with '..', an absolute path, the empty id, a JSON file and a missing SVG must
// each give a null QImage.
TEST(VectorImageProvider, givesNothingForAFileOutsideTheAssetsOrMissing) {
    VectorImageProvider provider;
    for (const char* id :
         {"vectors/missing.svg", "../Vantrel/Main.qml", "/etc/passwd", "", "langs/en-US.json"}) {
        SCOPED_TRACE(id);
        // natural starts at an odd value. Only the null image is checked, not what the provider
        // writes here.
        QSize natural(-7, -7);
        EXPECT_TRUE(provider.requestImage(id, &natural, QSize(20, 20)).isNull());
    }
}

TEST(VectorImageProvider, urlsNameTheProviderAndTheAssetPath) {
    EXPECT_EQ(VectorImageProvider::url(QStringLiteral("fluent/add_20_regular.svg")),
              QUrl(QStringLiteral("image://vectors/fluent/add_20_regular.svg")));
}

}  // namespace
}  // namespace vantrel
