/*
 * Attaches a ProviderContainer to a QQmlEngine as a child object, so code that holds only the
 * engine can find the container.
 */
#include "core/providers/engine_container.h"

#include <QQmlEngine>

namespace vantrel {

EngineContainer::EngineContainer(QQmlEngine& engine, ProviderContainer& container)
    : QObject(&engine), m_container(container) {}

void EngineContainer::install(QQmlEngine& engine, ProviderContainer& container) {
    // Deleting the earlier link first leaves only one, so of finds the new container; the engine
    // owns the new object.
    delete engine.findChild<EngineContainer*>(QString(), Qt::FindDirectChildrenOnly);
    new EngineContainer(engine, container);
}

ProviderContainer* EngineContainer::of(const QQmlEngine* engine) {
    if (!engine) return nullptr;
    auto* link = engine->findChild<EngineContainer*>(QString(), Qt::FindDirectChildrenOnly);
    return link ? &link->m_container : nullptr;
}

}  // namespace vantrel
