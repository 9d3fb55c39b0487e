// The theme's colours, read from the Theme singleton as the pages read them, checked for the
// contrast that keeps every text readable (WCAG 2: 4.5:1 for text, 3:1 for the focus ring).

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <memory>
#include <vector>

namespace vantrel {
namespace {

/// The relative luminance of an opaque colour (sRGB, WCAG 2).
double luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

/// top drawn over an opaque bottom, its alpha composited.
QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    return QColor::fromRgbF(static_cast<float>(top.redF() * a + bottom.redF() * (1 - a)),
                            static_cast<float>(top.greenF() * a + bottom.greenF() * (1 - a)),
                            static_cast<float>(top.blueF() * a + bottom.blueF() * (1 - a)));
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastArithmetic, matchesKnownRatios) {
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor("#777777"), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast(QColor("#0067c0"), Qt::white), 5.67, 0.01);
    // Half-transparent black over white is mid grey, not black.
    EXPECT_NEAR(contrast(over(QColor::fromRgbF(0, 0, 0, 0.5), Qt::white), Qt::white), 3.98, 0.01);
}

class ThemeContrast : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_engine = std::make_unique<QQmlEngine>();
        s_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(s_engine.get());
        component.setData(
            "import QtQml\nimport Vantrel\nQtObject { property QtObject theme: Theme }",
            QUrl(QStringLiteral("theme_probe.qml")));
        s_probe.reset(component.create());
        ASSERT_NE(s_probe, nullptr) << component.errorString().toStdString();
        s_theme = s_probe->property("theme").value<QObject*>();
        ASSERT_NE(s_theme, nullptr);
    }
    static void TearDownTestSuite() {
        s_probe.reset();
        s_engine.reset();
    }

    /// The theme's colour of that name; a missing one fails the test.
    static QColor colour(const char* name) {
        const QVariant value = s_theme->property(name);
        EXPECT_TRUE(value.isValid()) << "Theme has no " << name;
        return value.value<QColor>();
    }

    static inline std::unique_ptr<QQmlEngine> s_engine;
    static inline std::unique_ptr<QObject> s_probe;
    static inline QObject* s_theme = nullptr;
};

/// A text colour and the layers it is drawn on, from the opaque bottom one up, each composited
/// over those below.
struct Pair {
    const char* text;
    std::vector<const char*> background;
    double minimum;
};

TEST_F(ThemeContrast, everyTextReadsOnEveryBackgroundItIsDrawnOn) {
    const std::vector<Pair> pairs = {
        {"textPrimary", {"windowBackground"}, 4.5},
        {"textPrimary", {"pageBackground"}, 4.5},
        {"textPrimary", {"cardBackground"}, 4.5},
        {"textPrimary", {"rowPressed"}, 4.5},
        {"textSecondary", {"pageBackground"}, 4.5},
        {"textSecondary", {"rowBackground"}, 4.5},
        {"textSecondary", {"rowHover"}, 4.5},
        {"textSecondary", {"rowPressed"}, 4.5},
        {"textSecondary", {"pageBackground", "accentSubtle"}, 4.5},
        {"textPrimary", {"pageBackground", "accentSubtle"}, 4.5},
        {"textOnAccent", {"accent"}, 4.5},
        {"textOnAccent", {"accentHover"}, 4.5},
        {"textOnAccent", {"accentPressed"}, 4.5},
        {"accent", {"pageBackground"}, 4.5},
        {"accent", {"windowBackground"}, 4.5},
        // The install button before anything is ticked: "Install (no program selected)".
        {"disabledAccentText", {"disabledBackground"}, 4.5},
        {"errorText", {"rowBackground"}, 4.5},
        {"errorText", {"rowPressed"}, 4.5},
        {"errorText", {"cardBackground"}, 4.5},
        {"errorText", {"errorBackground"}, 4.5},
        {"textPrimary", {"errorBackground"}, 4.5},
        {"warningText", {"warningBackground"}, 4.5},
        {"textOnDanger", {"danger"}, 4.5},
        {"textOnDanger", {"dangerHover"}, 4.5},
        {"textOnDanger", {"dangerPressed"}, 4.5},
        {"textOnDanger", {"warningText"}, 4.5},
        {"textOnStatus", {"success"}, 4.5},
        {"textOnStatus", {"caution"}, 4.5},
        {"textOnClose", {"closeHover"}, 4.5},
        {"textOnClose", {"closePressed"}, 3.0},
        {"captionIcon", {"windowBackground", "captionPressed"}, 4.5},
        {"kindCopy", {"cardBackground"}, 4.5},
        {"kindMove", {"rowHover"}, 4.5},
        {"kindOther", {"rowHover"}, 4.5},
        {"statePaused", {"codeBackground"}, 4.5},
    };
    for (const Pair& pair : pairs) {
        std::vector<QColor> layers;
        for (const char* name : pair.background) layers.push_back(colour(name));
        QColor background = layers.front();
        for (size_t i = 1; i < layers.size(); ++i) background = over(layers[i], background);
        const QColor text = over(colour(pair.text), background);
        EXPECT_GE(contrast(text, background), pair.minimum)
            << pair.text << " on " << pair.background.back() << ": " << contrast(text, background);
    }
}

TEST_F(ThemeContrast, textsOverABackgroundPictureReadEvenOnABlackOne) {
    // Page titles and category names lie on the veil; the installation tree on a glass panel
    // over it; the empty-feed message on the glass of its indicator.
    const QColor veil = over(colour("wallpaperVeilBottom"), Qt::black);
    const QColor veilTop = over(colour("wallpaperVeilTop"), Qt::black);
    const QColor treePanel = over(colour("glassPanel"), veil);
    struct OnPicture {
        const char* text;
        QColor background;
        const char* where;
    };
    const std::vector<OnPicture> cases = {
        {"textPrimary", veil, "veil"},
        {"textPrimary", veilTop, "veil top"},
        {"textPrimary", treePanel, "tree panel"},
        {"statePaused", treePanel, "tree panel"},
        {"stateExecuting", treePanel, "tree panel"},
        {"stateExecuted", treePanel, "tree panel"},
        {"stateFailed", treePanel, "tree panel"},
        {"stateAborted", treePanel, "tree panel"},
        {"stateStopped", treePanel, "tree panel"},
        {"warningText", treePanel, "tree panel"},
        {"errorText", treePanel, "tree panel"},
    };
    for (const auto& c : cases) {
        EXPECT_GE(contrast(colour(c.text), c.background), 4.5)
            << c.text << " on the " << c.where << ": " << contrast(colour(c.text), c.background);
    }
}

TEST_F(ThemeContrast, theFocusRingStandsOutFromEverySurface) {
    for (const char* surface :
         {"windowBackground", "pageBackground", "cardBackground", "rowBackground", "rowPressed"}) {
        EXPECT_GE(contrast(colour("focusRing"), colour(surface)), 3.0) << surface;
    }
    // On a filled accent button the ring's light inner line is what stands out.
    EXPECT_GE(contrast(colour("focusRingInner"), colour("accent")), 3.0);
    EXPECT_GE(s_theme->property("focusRingWidth").toInt(), 2);
}

TEST_F(ThemeContrast, theAccentIsOneWindowsBlue) {
    EXPECT_EQ(colour("accent"), QColor("#0067c0"));
    EXPECT_EQ(colour("accentLine"), colour("accent"));
    EXPECT_EQ(colour("kindOther"), colour("accent"));
}

}  // namespace
}  // namespace vantrel
