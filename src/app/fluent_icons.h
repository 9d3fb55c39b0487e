/*
 * Exposes a fixed set of Fluent glyph image URLs to QML as the singleton Icons. Each private
 * member is built at construction through the static url(), and its property is CONSTANT, so QML
 * bindings read it once and never wait for a change signal. url() can also be called with any
 * other glyph file of the set that has no property here.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>

namespace vantrel {

/// The glyphs of the bundled Fluent icon set (assets/fluent), for icon.source in QML:
/// Icons.back, Icons.settings, ...
class FluentIcons : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON
    Q_PROPERTY(QUrl back MEMBER m_back CONSTANT)
    Q_PROPERTY(QUrl settings MEMBER m_settings CONSTANT)
    Q_PROPERTY(QUrl minimize MEMBER m_minimize CONSTANT)
    Q_PROPERTY(QUrl maximize MEMBER m_maximize CONSTANT)
    Q_PROPERTY(QUrl restore MEMBER m_restore CONSTANT)
    Q_PROPERTY(QUrl close MEMBER m_close CONSTANT)
    Q_PROPERTY(QUrl pause MEMBER m_pause CONSTANT)
    Q_PROPERTY(QUrl play MEMBER m_play CONSTANT)
    Q_PROPERTY(QUrl stop MEMBER m_stop CONSTANT)
    Q_PROPERTY(QUrl edit MEMBER m_edit CONSTANT)
    Q_PROPERTY(QUrl remove MEMBER m_remove CONSTANT)
    Q_PROPERTY(QUrl add MEMBER m_add CONSTANT)
    Q_PROPERTY(QUrl openFile MEMBER m_openFile CONSTANT)
    Q_PROPERTY(QUrl openFolder MEMBER m_openFolder CONSTANT)
    Q_PROPERTY(QUrl dismiss MEMBER m_dismiss CONSTANT)
    Q_PROPERTY(QUrl language MEMBER m_language CONSTANT)
    Q_PROPERTY(QUrl image MEMBER m_image CONSTANT)
    Q_PROPERTY(QUrl checkmark MEMBER m_checkmark CONSTANT)
    Q_PROPERTY(QUrl info MEMBER m_info CONSTANT)
public:
    // QML_SINGLETON lets the QML engine create the single instance through this
    // default-constructible constructor.
    explicit FluentIcons(QObject* parent = nullptr);

    /// The image URL of a glyph file of the set, e.g. "arrow_left_20_regular".
    [[nodiscard]] static QUrl url(const QString& glyph);

private:
    // These initialisers run in declaration order when the object is constructed, which works
    // because url() is static and uses no member.
    QUrl m_back = url(QStringLiteral("arrow_left_20_regular"));
    QUrl m_settings = url(QStringLiteral("settings_20_regular"));
    // The window buttons (minimize, maximize, restore, close) use the 16-pixel glyphs; the other
    // icons use the 20-pixel ones.
    QUrl m_minimize = url(QStringLiteral("subtract_16_regular"));
    QUrl m_maximize = url(QStringLiteral("maximize_16_regular"));
    QUrl m_restore = url(QStringLiteral("square_multiple_16_regular"));
    // close and dismiss use the same glyph at different sizes: 16 here and 20 for dismiss.
    QUrl m_close = url(QStringLiteral("dismiss_16_regular"));
    QUrl m_pause = url(QStringLiteral("pause_20_regular"));
    QUrl m_play = url(QStringLiteral("play_20_regular"));
    QUrl m_stop = url(QStringLiteral("stop_20_regular"));
    QUrl m_edit = url(QStringLiteral("edit_20_regular"));
    QUrl m_remove = url(QStringLiteral("delete_20_regular"));
    QUrl m_add = url(QStringLiteral("add_20_regular"));
    QUrl m_openFile = url(QStringLiteral("document_20_regular"));
    QUrl m_openFolder = url(QStringLiteral("folder_open_20_regular"));
    QUrl m_dismiss = url(QStringLiteral("dismiss_20_regular"));
    QUrl m_language = url(QStringLiteral("local_language_20_regular"));
    QUrl m_image = url(QStringLiteral("image_20_regular"));
    QUrl m_checkmark = url(QStringLiteral("checkmark_20_regular"));
    QUrl m_info = url(QStringLiteral("info_20_regular"));
};

}  // namespace vantrel
