/*
 * Routes Qt warnings into the innermost live capture. Each capture remembers the outer one and the
 * previous handler, and restores both on destruction, so nested captures unwind correctly.
 */
#include "support/message_capture.h"

namespace vantrel::testing {

namespace {
MessageCapture* active = nullptr;
}  // namespace

MessageCapture::MessageCapture()
    : m_previous(qInstallMessageHandler(&MessageCapture::handle)), m_outer(active) {
    active = this;
}

MessageCapture::~MessageCapture() {
    active = m_outer;
    qInstallMessageHandler(m_previous);
}

void MessageCapture::handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Messages of any other type are dropped, not passed on to the previous handler.
    if (active && type == QtWarningMsg) active->m_warnings << text;
}

}  // namespace vantrel::testing
