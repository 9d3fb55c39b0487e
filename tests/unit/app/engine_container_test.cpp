/*
 * Tests how view models made from QML find their provider container through their engine. A
 * parameterized suite builds each view model in an engine with no container and checks three
 * things: it warns, it ignores its calls, and it creates nothing on disk. Another test checks that
 * the reason is exposed as containerError. With a container installed, a view model reads and
 * writes its providers and gets translated text. Each engine also keeps its own container until a
 * later install replaces it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "core/localization/localization_service.h"
#include "core/providers/engine_container.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "support/isolated_preferences.h"
#include "support/message_capture.h"
#include "support/scoped_working_directory.h"

namespace vantrel {
namespace {

/// Makes the object of a small QML document in engine; null (with the reason) when it fails.
std::unique_ptr<QObject> createFromQml(QQmlEngine& engine, const char* body) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The import lines are prepended, so each body is a single bare object declaration.
    component.setData(QByteArray("import QtQuick\nimport Vantrel\n") + body,
                      QUrl(QStringLiteral("qrc:/engine_container_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    // A failed create records a non-fatal failure with the QML errors and returns null, so callers
    // still ASSERT on the result.
    if (!object) ADD_FAILURE() << component.errorString().toStdString();
    return object;
}

bool anyContains(const QStringList& lines, const QString& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.contains(part); });
}

// One view model to build without a container: the QML that makes it and calls its actions, and
// the property value showing the calls had no effect.
struct InertCase {
    const char* name;
    const char* qml;
    const char* property;  ///< a property whose value shows the object did nothing
    QVariant expected;
};

// Prints only the case name when GoogleTest shows a parameter, since the QVariant and QML text are
// not readable there.
void PrintTo(const InertCase& c, std::ostream* os) {
    *os << c.name;
}

class WithoutContainer : public ::testing::TestWithParam<InertCase> {};

// An engine that carries no container: each view model warns, names the reason, and ignores
// what the page asks of it, instead of ending the process.
TEST_P(WithoutContainer, aViewModelWarnsAndStaysInert) {
    // The working directory is a fresh empty folder, so the final check can tell whether the view
    // model created anything.
    test::ScopedWorkingDirectory folder;
    QQmlEngine engine;
    // The capture starts before the object is made, so the warning raised during creation is
    // collected.
    testing::MessageCapture log;
    auto object = createFromQml(engine, GetParam().qml);
    ASSERT_TRUE(object);

    EXPECT_TRUE(anyContains(log.warnings(), QStringLiteral("has no provider container")))
        << log.warnings().join('\n').toStdString();
    EXPECT_EQ(object->property(GetParam().property), GetParam().expected);
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
        << "nothing is made on disk";
}

// Most cases call actions in Component.onCompleted and then set done, so a true done shows that
// every call returned. editList instead expects its requested editMode of true to stay false. The
// localization case expects the key 'settings' back unchanged.
INSTANTIATE_TEST_SUITE_P(
    ViewModels, WithoutContainer,
    ::testing::Values(
        InertCase{"editList", "EditProgramListViewModel { Component.onCompleted: editMode = true }",
                  "editMode", QVariant(false)},
        InertCase{"feed",
                  "ProgramsFeedViewModel {\n"
                  "  property bool done: false\n"
                  "  Component.onCompleted: { setCategorySelected('a', true); install();"
                  " deleteProgram('p'); done = true }\n}",
                  "done", QVariant(true)},
        InertCase{
            "navigation",
            "NavigationBridge {\n  property bool done: false\n"
            "  Component.onCompleted: { goBack(); openSettings(); done = location === '' }\n}",
            "done", QVariant(true)},
        InertCase{
            "installation",
            "InstallationScreenViewModel {\n  property bool done: false\n"
            "  Component.onCompleted: { pause(); confirmAbort(); declineAbort(); done = true }"
            "\n}",
            "done", QVariant(true)},
        InertCase{"localization singleton",
                  "QtObject { property string shown: Localization.text('settings') }", "shown",
                  QVariant(QStringLiteral("settings"))}));

// Only the exposed error text is checked here, and it must name the view model type.
TEST(WithoutContainerError, isExposedForThePageToShow) {
    QQmlEngine engine;
    testing::MessageCapture log;
    auto object = createFromQml(engine, "EditProgramListViewModel {}");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->property("containerError").toString().contains("EditProgramListViewModel"));
}

// Members are built in order, so the container is created after the working directory and the
// Spanish preference exist, and is destroyed before them.
class WithContainer : public ::testing::Test {
protected:
    test::ScopedWorkingDirectory m_folder;
    // The saved Spanish locale lets the translation check see 'Configuración' instead of the key.
    testing::IsolatedPreferences m_preferences{Locale("es")};
    ProviderContainer m_container;
};

TEST_F(WithContainer, viewModelsFollowTheContainerTheirEngineCarries) {
    QQmlEngine engine;
    // Installed before the component is created, so the view model finds this container when it is
    // made.
    EngineContainer::install(engine, m_container);
    testing::MessageCapture log;
    auto object = createFromQml(engine,
                                "EditProgramListViewModel {\n"
                                "  property string shown: Localization.text('settings')\n}");
    ASSERT_TRUE(object);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join('\n').toStdString();
    EXPECT_EQ(object->property("containerError").toString(), QString());
    EXPECT_EQ(object->property("shown").toString(), QString::fromUtf8("Configuración"));

    // Binding runs both ways: setting the provider turns editMode on, and writing editMode false
    // writes back to the provider.
    m_container.set(editModeEnabledProvider, true);
    EXPECT_TRUE(object->property("editMode").toBool());
    object->setProperty("editMode", false);
    EXPECT_FALSE(m_container.read(editModeEnabledProvider)) << "and acts on it";
}

TEST_F(WithContainer, twoEnginesKeepTheirOwnContainers) {
    // Declared before both engines, so it is destroyed after them.
    ProviderContainer other;
    QQmlEngine first;
    QQmlEngine second;
    EngineContainer::install(first, m_container);
    EngineContainer::install(second, other);
    EXPECT_EQ(EngineContainer::of(&first), &m_container);
    EXPECT_EQ(EngineContainer::of(&second), &other);

    auto a = createFromQml(first, "EditProgramListViewModel {}");
    auto b = createFromQml(second, "EditProgramListViewModel {}");
    ASSERT_TRUE(a && b);
    // Only b follows other; a stays on m_container, where edit mode remains off.
    other.set(editModeEnabledProvider, true);
    EXPECT_FALSE(a->property("editMode").toBool());
    EXPECT_TRUE(b->property("editMode").toBool());

    // A second install replaces the first: objects made afterwards use the new container.
    EngineContainer::install(first, other);
    EXPECT_EQ(EngineContainer::of(&first), &other);
    auto c = createFromQml(first, "EditProgramListViewModel {}");
    ASSERT_TRUE(c);
    // c sees edit mode on because other already had it set.
    EXPECT_TRUE(c->property("editMode").toBool());
    // A null engine gives a null container.
    EXPECT_EQ(EngineContainer::of(nullptr), nullptr);
}

}  // namespace
}  // namespace vantrel
