/*
 * Checks that the program editor page, at two window sizes and in English and Spanish, cuts no
 * text and lets no text overlap a control or another text. The helpers walk the Qt Quick item tree
 * below the page, gather the visible texts and controls, map each one into window coordinates and
 * turn every layout fault into a readable line. layoutProblems also writes each wholly visible
 * text into `seen`. The test then compares `seen` with texts the page must show, so an empty or
 * wrong page cannot pass. Before any measuring, the test puts the window in edit mode, opens the
 * seeded entry and makes every field error appear.
 */
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <tuple>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "support/editor_catalogue_fixture.h"
#include "support/main_window_harness.h"

namespace vantrel {
namespace {

using testing::MainWindowHarness;

// Maps the item's own box (0,0,width,height) into window coordinates, so that items under
// different parents can be compared directly.
QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Builds the one-line description used in failure messages. An item without an objectName borrows
// the name of its nearest named ancestor, with "in " in front.
QString describeLaidOutItem(const QQuickItem* item) {
    QString name = item->objectName();
    // The loop ends as soon as a name is found, so only the closest named ancestor is used. If no
    // ancestor is named, the name stays empty.
    for (const QQuickItem* up = item->parentItem(); name.isEmpty() && up; up = up->parentItem()) {
        if (!up->objectName().isEmpty()) name = "in " + up->objectName();
    }
    const QRectF r = sceneRect(item);
    // Gives a line such as `title (QQuickText) "Save" at 10,20 80x16`: the name, the class, the
    // text in quotes, then the scene position and size.
    return QStringLiteral("%1 (%2) \"%3\" at %4,%5 %6x%7")
        .arg(name, QString::fromLatin1(item->metaObject()->className()),
             item->property("text").toString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Checks for a strict ancestor. The walk starts at the parent, so an item is never its own
// ancestor, and a null ancestor never matches.
bool isAncestor(const QQuickItem* ancestor, const QQuickItem* item) {
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up == ancestor) return true;
    }
    return false;
}

/// The two rectangles share more than a sliver (edges that touch do not count).
bool overlap(const QRectF& a, const QRectF& b) {
    // An intersection of boxes that lie apart is empty, so both its sides are 0.
    const QRectF shared = a.intersected(b);
    // Both sides must be more than one pixel. For example, a=(0,0,10,10) and b=(9,0,10,10) share a
    // strip 1 wide, which is not more than 1.0, so they do not overlap.
    return shared.width() > 1.0 && shared.height() > 1.0;
}

/// Everything drawn on the page that a user reads or works with.
struct Walk {
    QList<QQuickItem*> texts;     ///< visible items showing a text
    QList<QQuickItem*> controls;  ///< visible controls and input boxes

    // Collects depth first, parents before children.
    void collect(QQuickItem* item) {
        // An invisible or fully transparent item is cut off together with its whole subtree,
        // because its children are never visited.
        if (!item->isVisible() || item->opacity() <= 0.0) return;
        // A text item with an empty text is not collected, but its children are still walked.
        if (item->inherits("QQuickText")) {
            if (!item->property("text").toString().isEmpty()) texts << item;
        } else if (item->inherits("QQuickScrollBar")) {
            // A scroll bar draws nothing while everything fits.
            if (item->property("size").toDouble() < 1.0) controls << item;
        } else if (item->inherits("QQuickControl") || item->inherits("QQuickTextInput")) {
            controls << item;
        }
        // Children are walked whatever branch matched. A control's own label is therefore
        // collected as a text, which is why the overlap checks skip a control that is an ancestor
        // of the text.
        for (QQuickItem* child : item->childItems()) collect(child);
    }
};

/// The part of the window a user can see of the item: its rect cut by every clipping
/// ancestor's rect and by the window.
QRectF visiblePart(const QQuickItem* item, const QRectF& window) {
    // Starts from the item's box cut by the window, then narrows it by every clipping ancestor at
    // any depth, not only the direct parent. A text at y 710 to 730 in a 720 high window keeps a
    // height of 10 out of 20.
    QRectF shown = sceneRect(item).intersected(window);
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip()) shown = shown.intersected(sceneRect(up));
    }
    return shown;
}

/// A path shortened in the middle on purpose: it shows the whole path in its tooltip.
bool shortenedPathWithTooltip(QQuickItem* text) {
    // Only middle elision qualifies. A text cut at its end or start is still reported.
    if (text->property("elide").toInt() != Qt::ElideMiddle) return false;
    // Reads the attached ToolTip.text through the text's own QML context. If that property cannot
    // be resolved there, isValid() is false and the text counts as an ordinary cut text.
    const QQmlProperty tooltip(text, QStringLiteral("ToolTip.text"), qmlContext(text));
    // The tooltip must hold exactly the full text, so that nothing hidden by the ellipsis is lost.
    return tooltip.isValid() && tooltip.read().toString() == text->property("text").toString();
}

/// What is wrong with how the texts of the item tree below root are laid out: cut with an
/// ellipsis, running out of their own box, overlapping a control or another text, or lying
/// (partly) outside a visible parent. Texts scrolled out of a list's view are left out.
QStringList layoutProblems(QQuickItem* root, const QRectF& window, QStringList* seen) {
    Walk walk;
    // One walk feeds every check below: the texts are checked one by one against the controls and
    // against each other.
    walk.collect(root);
    QStringList problems;
    for (QQuickItem* text : walk.texts) {
        const QRectF rect = sceneRect(text);
        const QRectF shown = visiblePart(text, window);
        // An empty part means the text lies wholly outside the window or is clipped away entirely.
        // Such a text is skipped without any report.
        if (shown.isEmpty()) continue;  // scrolled away
        // A text counts as whole when its visible part differs from its full box by less than one
        // pixel in each direction.
        const bool whole = std::abs(shown.width() - rect.width()) < 1.0 &&
                           std::abs(shown.height() - rect.height()) < 1.0;
        // A partly shown text is reported only when it has no Flickable ancestor. Either way it
        // gets no further checks and is not added to `seen`.
        if (!whole) {
            // Cut by a scrolling list's edge, a row a user scrolls to; anything else is not.
            bool inList = false;
            for (const QQuickItem* up = text->parentItem(); up; up = up->parentItem()) {
                if (up->inherits("QQuickFlickable")) inList = true;
            }
            if (!inList)
                problems << "outside the window or a clipping parent: " + describeLaidOutItem(text);
            continue;
        }
        *seen << text->property("text").toString();
        // Elided texts report `truncated`. The only exception is a middle-shortened path whose
        // tooltip shows all of it.
        if (text->property("truncated").toBool() && !shortenedPathWithTooltip(text)) {
            problems << "cut: " + describeLaidOutItem(text);
        }
        // contentWidth and contentHeight are the size the laid-out text needs, which may be larger
        // than the item.
        const double contentWidth = text->property("contentWidth").toDouble();
        const double contentHeight = text->property("contentHeight").toDouble();
        // Only texts without elision are checked here, since an eliding text shows up through
        // `truncated`. One pixel of slack is allowed: a contentWidth of 101.5 in a box 100 wide
        // exceeds 101 and is reported.
        if (text->property("elide").toInt() == Qt::ElideNone &&
            (contentWidth > text->width() + 1.0 || contentHeight > text->height() + 1.0)) {
            problems << QStringLiteral("runs out of its box (%1x%2): ")
                                .arg(contentWidth)
                                .arg(contentHeight) +
                            describeLaidOutItem(text);
        }
        // Checks the text against each ancestor from the nearest up. The first ancestor that does
        // not hold it gives one report, and the loop stops there.
        for (const QQuickItem* up = text->parentItem(); up; up = up->parentItem()) {
            const QRectF parentRect = sceneRect(up);
            // Skipped: zero-size ancestors, which cannot hold anything; Flickables, whose content
            // may be larger than the view; and the top item, which has no parent.
            if (up->width() <= 0 || up->height() <= 0 || up->inherits("QQuickFlickable") ||
                up->parentItem() == nullptr) {
                continue;
            }
            // The ancestor's box is widened by one pixel on every side before the containment
            // test.
            if (!parentRect.adjusted(-1, -1, 1, 1).contains(rect)) {
                problems << "outside its parent " + describeLaidOutItem(up) + ": " +
                                describeLaidOutItem(text);
                break;
            }
        }
        for (const QQuickItem* control : walk.controls) {
            // Skips a control that contains the text, such as a button around its own label, and
            // any control that shares no more than a sliver with the text.
            if (isAncestor(control, text) || !overlap(rect, sceneRect(control))) continue;
            // A control scrolled out of view does not count, even when its box lies under the
            // text.
            if (visiblePart(control, window).isEmpty()) continue;
            problems << "overlaps " + describeLaidOutItem(control) + ": " +
                            describeLaidOutItem(text);
        }
        for (const QQuickItem* other : walk.texts) {
            // Texts nested inside one another are never compared.
            if (other == text || isAncestor(other, text) || isAncestor(text, other)) continue;
            if (!overlap(rect, sceneRect(other)) || visiblePart(other, window).isEmpty()) continue;
            // Each pair is met twice in the double loop. Comparing the pointers lets only one of
            // the two passes report it.
            if (text < other)
                problems << "overlaps " + describeLaidOutItem(other) + ": " +
                                describeLaidOutItem(text);
        }
    }
    return problems;
}

// One test language: its locale and the translated texts that must appear on the page.
struct Language {
    Locale locale;
    QStringList knownTexts;  ///< texts the walk must meet, so that an empty walk cannot pass
};

// gtest calls PrintTo when it prints a parameter in a failure message. This one prints the locale
// text instead of raw bytes.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.locale.toText().toStdString();
}

// The parameter is a tuple of a language and a window size.
class EditorLayout : public ::testing::TestWithParam<std::tuple<Language, QSize>> {};

TEST_P(EditorLayout, cutsNoTextAndOverlapsNothingBesideTheFeed) {
    const Language& language = std::get<0>(GetParam());
    const QSize size = std::get<1>(GetParam());
    // A fresh window of the given size and locale for each case.
    MainWindowHarness harness(size, language.locale);
    ASSERT_TRUE(testing::seedEditorCatalogue(harness));
    // Switching to edit mode makes the program rows of the editor appear.
    harness.click(*harness.visibleItem("editSwitch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.visibleItem("programRow_everything"); }));
    // At these widths there is no tab bar, so the page holds all the panes at once and every pane
    // is measured.
    ASSERT_FALSE(harness.visibleItem("editorTabBar")) << "the panes stand side by side";
    harness.click(*harness.visibleItem("programRow_everything"));
    // The seeded entry is open once its fifth command row, commandRow_4, is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.visibleItem("commandRow_4"); }));

    // An invalid entry saved and an empty command added: every field error shows.
    QQuickItem* name = harness.visibleItem("programNameField");
    // Ctrl+A then Backspace empties the name field.
    harness.click(*name);
    QTest::keyClick(&harness.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&harness.window(), Qt::Key_Backspace);
    // Saving with an empty name brings up the required-field error.
    harness.click(*harness.visibleItem("saveProgramButton"));
    // Adds an empty argument row, then tries to add a command with empty fields, so the command
    // form shows its field errors too.
    harness.click(*harness.visibleItem("addChildButton"));
    harness.click(*harness.visibleItem("addCommandButton"));
    // The name error only counts once its text is filled in.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* error = harness.visibleItem("programNameError");
        return error && !error->property("text").toString().isEmpty();
    }));
    // Settling lets the layout catch up with the new error lines before anything is measured.
    harness.settle();

    QQuickItem* page = harness.visibleItem("editProgramListScreen");
    ASSERT_TRUE(page);
    // The window rectangle in scene coordinates, starting at 0,0.
    const QRectF window(0, 0, harness.window().width(), harness.window().height());
    QStringList seen;
    const QStringList problems = layoutProblems(page, window, &seen);
    // On failure, prints each problem on its own line.
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();

    // The locale's texts plus the fixture's long names and targets, "1" and "5". Each must be met
    // whole on the page.
    QStringList known = language.knownTexts;
    known << testing::kLongProgramName << testing::kLongCategoryName << testing::kMoveSource
          << testing::kMakeFolderTarget << testing::kDeleteTarget << "1"
          << "5";
    for (const QString& text : known) {
        EXPECT_TRUE(seen.contains(text)) << "not met on the page: " << text.toStdString();
    }
    // A lower bound on how many whole texts were met. On failure it prints them all, separated by
    // " | ".
    EXPECT_GT(seen.size(), 40) << seen.join(" | ").toStdString();
}

const Language kEnglish{
    Locale("en", "US"),
    {"Forced installation", "Selected by default", "Commands stored in the catalogue", "RUN",
     "COPY", "MOVE", "DELETE", "MAKE FOLDER", "Destination", "This field is required.", "Arguments",
     "Executable path", "Expected exit code (optional)", "Save changes"}};
const Language kSpanish{
    Locale("es"),
    {"Instalación obligatoria", "Seleccionado por defecto", "Comandos guardados en el catálogo",
     "EJECUTAR", "COPIAR", "MOVER", "ELIMINAR", "CREAR CARPETA", "Destino",
     "Este campo es obligatorio.", "Argumentos", "Ruta del ejecutable",
     "Código de salida esperado (opcional)", "Guardar cambios"}};

// Combine yields four cases: two languages times two sizes.
INSTANTIATE_TEST_SUITE_P(
    BothLanguages, EditorLayout,
    ::testing::Combine(::testing::Values(kEnglish, kSpanish),
                       ::testing::Values(QSize(1100, 720), QSize(1280, 800))),
    [](const ::testing::TestParamInfo<std::tuple<Language, QSize>>& info) {
        // Test names may hold only letters, digits and underscores, so the '-' is taken out of the
        // locale text. A size of 1280x800 adds "_1280x800".
        const QSize size = std::get<1>(info.param);
        return std::get<0>(info.param).locale.toText().remove('-').toStdString() + "_" +
               std::to_string(size.width()) + "x" + std::to_string(size.height());
    });

}  // namespace
}  // namespace vantrel
