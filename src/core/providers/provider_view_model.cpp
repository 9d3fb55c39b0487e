/*
 * Attaches a view model to a container at most once, either from QML through its engine's
 * container at classBegin or from C++ through attach; start runs only after the attach.
 */
#include "core/providers/provider_view_model.h"

#include <QQmlEngine>
#include <QQmlInfo>

#include "core/providers/engine_container.h"

namespace vantrel {

void ProviderViewModel::attach(ProviderContainer& container) {
    if (m_container) return;
    m_container = &container;
    // An error that attachTo reported earlier is cleared once a container arrives.
    if (!m_containerError.isEmpty()) {
        m_containerError.clear();
        Q_EMIT containerErrorChanged();
    }
    start();
}

void ProviderViewModel::attachTo(QQmlEngine* engine) {
    if (m_container) return;
    if (ProviderContainer* container = EngineContainer::of(engine)) {
        attach(*container);
        return;
    }
    // m_container stays null here, so start never runs and isAttached stays false.
    m_containerError = QStringLiteral("%1 has no provider container: its QML engine carries none")
                           .arg(QString::fromLatin1(metaObject()->className()));
    qmlWarning(this) << m_containerError;
    Q_EMIT containerErrorChanged();
}

void ProviderViewModel::classBegin() {
    attachTo(qmlEngine(this));
}

}  // namespace vantrel
