#pragma once

#include <QStringList>
#include <QtGlobal>

namespace vantrel::testing {

/// Collects the warnings Qt logs while it lives (they are not printed meanwhile).
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    [[nodiscard]] const QStringList& warnings() const { return m_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QStringList m_warnings;
    QtMessageHandler m_previous;
    MessageCapture* m_outer;
};

}  // namespace vantrel::testing
