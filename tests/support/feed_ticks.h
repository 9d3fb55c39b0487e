#pragma once

#include <QStringList>
#include <QTest>

#include "core/providers/provider_container.h"
#include "features/management/presentation/viewmodels/feed_controller.h"

namespace vantrel::testing {

/// Ticks the programs in the feed as the user's clicks do, once the feed knows all of them.
/// False when the feed never listed one of them.
inline bool tickPrograms(ProviderContainer& container, const QStringList& ids,
                         int timeoutMs = 5000) {
    auto categoryOf = [&](const QString& id) -> QString {
        const FeedMap map = container.read(feedMapProvider);
        for (const auto& [category, programs] : map.entries()) {
            if (programs.contains(id)) return category;
        }
        return {};
    };
    const bool known = QTest::qWaitFor(
        [&] {
            for (const auto& id : ids) {
                if (categoryOf(id).isEmpty()) return false;
            }
            return true;
        },
        timeoutMs);
    if (!known) return false;
    auto controller = container.read(feedControllerProvider);
    for (const auto& id : ids) controller->onProgramInteraction(id, categoryOf(id), true);
    return true;
}

}  // namespace vantrel::testing
