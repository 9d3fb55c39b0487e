#pragma once

#include <QObject>

#include "core/providers/provider_container.h"

class QQmlEngine;

namespace vantrel {

/// Carries a ProviderContainer on a QML engine: the view models that engine makes take their
/// providers from it. Owned by the engine; the container must outlive the engine's objects.
class EngineContainer : public QObject {
    Q_OBJECT
public:
    /// Makes container the one that engine's view models use, in place of any earlier one.
    static void install(QQmlEngine& engine, ProviderContainer& container);
    /// The container installed on engine, or null (also for a null engine).
    [[nodiscard]] static ProviderContainer* of(const QQmlEngine* engine);

private:
    EngineContainer(QQmlEngine& engine, ProviderContainer& container);

    ProviderContainer& m_container;
};

}  // namespace vantrel
