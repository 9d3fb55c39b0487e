#pragma once

#include <QCoroTask>

#include "core/data/models/settings.h"

namespace vantrel {

/// Where the settings are kept.
class SettingsDataSource {
public:
    virtual ~SettingsDataSource() = default;

    /// The stored settings; throws SettingsFileError when they cannot be read.
    [[nodiscard]] virtual QCoro::Task<Settings> fetch() = 0;
    /// Stores settings whole; throws SettingsFileError when they cannot be written.
    [[nodiscard]] virtual QCoro::Task<> save(Settings settings) = 0;
};

}  // namespace vantrel
