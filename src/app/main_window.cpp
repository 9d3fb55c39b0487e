#include "app/main_window.h"

#include <QQmlComponent>
#include <QQuickStyle>

#include "core/widgets/vector_image_provider.h"

namespace vantrel {

void applyApplicationStyle() {
    // The style can be chosen only before the first engine loads Qt Quick Controls.
    const QString style = QStringLiteral("Universal");
    if (QQuickStyle::name() != style) QQuickStyle::setStyle(style);
}

std::unique_ptr<QQuickWindow> loadMainWindow(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    VectorImageProvider::install(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Vantrel/Main.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    if (!qobject_cast<QQuickWindow*>(object.get())) {
        qWarning() << "Main.qml does not make a window";
        return nullptr;
    }
    return std::unique_ptr<QQuickWindow>(static_cast<QQuickWindow*>(object.release()));
}

void showMainWindow(QQuickWindow& window) {
    window.setWindowStates(Qt::WindowNoState);
    // A plain top-level window keeps its task bar entry; the frameless hint drops the system
    // caption and its buttons, which the title bar draws instead.
    window.setFlags((window.flags() & ~Qt::WindowType_Mask) | Qt::Window | Qt::FramelessWindowHint);
    window.setMinimumSize(mainWindowMinimumSize);
    window.showNormal();
    window.requestActivate();
}

}  // namespace vantrel
