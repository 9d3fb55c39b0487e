#pragma once

#include "core/providers/provider_container.h"

namespace vantrel {

/// Makes a ProviderContainer the one that QML-facing objects use, for as long as the scope
/// lives; the previous one comes back when it ends. runApplication opens the process's scope,
/// tests open their own.
class ProviderScope {
public:
    explicit ProviderScope(ProviderContainer& container);
    ~ProviderScope();
    ProviderScope(const ProviderScope&) = delete;
    ProviderScope& operator=(const ProviderScope&) = delete;

    /// The container of the innermost open scope. Aborts when no scope is open, since an object
    /// that needs providers cannot work without one.
    [[nodiscard]] static ProviderContainer& container();
    [[nodiscard]] static bool isOpen();

private:
    ProviderContainer* m_previous;
};

}  // namespace vantrel
