// The baseline of the start-up benchmark: a new process that reads the catalogue's command
// rows with raw sqlite3 (one query per command table) and shows a bare Qt Quick window in the
// application's controls style, then ends after its first frame.
#include <sqlite3.h>

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    sqlite3* db = nullptr;
    qsizetype rows = 0;
    if (sqlite3_open_v2("data/vantrel_db.sqlite", &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        for (const char* table : {"commands_execute_table", "commands_copy", "commands_delete",
                                  "commands_move", "commands_make_dir"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + table).constData(), -1, &s,
                               nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    const QString text =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c));
                    rows += text.isEmpty() ? 0 : 0;
                }
                ++rows;
            }
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 1100; height: 720; visible: true
    ListView {
        anchors.fill: parent; model: 40
        delegate: CheckBox { required property int index; text: "Program " + index }
    }
})",
                      QUrl(QStringLiteral("bare.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app,
                     [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    return QApplication::exec() == 0 && rows > 0 ? 0 : 2;
}
