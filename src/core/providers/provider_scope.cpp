/*
 * Keeps a process-wide pointer to the current container. Each scope saves the previous pointer and
 * restores it when it ends, so scopes nest and must end in reverse order.
 */
#include "core/providers/provider_scope.h"

#include <QtGlobal>

namespace vantrel {

namespace {
ProviderContainer* currentContainer = nullptr;
}  // namespace

ProviderScope::ProviderScope(ProviderContainer& container) : m_previous(currentContainer) {
    currentContainer = &container;
}

ProviderScope::~ProviderScope() {
    currentContainer = m_previous;
}

ProviderContainer& ProviderScope::container() {
    if (!currentContainer) qFatal("No provider container is in scope");
    return *currentContainer;
}

bool ProviderScope::isOpen() {
    return currentContainer != nullptr;
}

}  // namespace vantrel
