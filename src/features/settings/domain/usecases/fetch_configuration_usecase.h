/*
 * Hands back the data source's fetch task; its failures reach the caller that awaits it.
 */
#pragma once

#include <QCoroTask>
#include <memory>

#include "core/data/data_sources/settings_data_source.h"

namespace vantrel {

/// Reads the stored settings.
class FetchSettingsUsecase {
public:
    explicit FetchSettingsUsecase(std::shared_ptr<SettingsDataSource> dataSource)
        : m_dataSource(std::move(dataSource)) {}

    [[nodiscard]] QCoro::Task<Settings> call() const { return m_dataSource->fetch(); }

private:
    std::shared_ptr<SettingsDataSource> m_dataSource;
};

}  // namespace vantrel
