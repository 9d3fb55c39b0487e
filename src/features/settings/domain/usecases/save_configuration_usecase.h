/*
 * Passes the settings unchanged to the data source's save and returns its task, so failures reach
 * whoever awaits it.
 */
#pragma once

#include <QCoroTask>
#include <memory>

#include "core/data/data_sources/settings_data_source.h"

namespace vantrel {

/// Stores the settings.
class SaveSettingsUsecase {
public:
    explicit SaveSettingsUsecase(std::shared_ptr<SettingsDataSource> dataSource)
        : m_dataSource(std::move(dataSource)) {}

    [[nodiscard]] QCoro::Task<> call(Settings settings) const {
        return m_dataSource->save(std::move(settings));
    }

private:
    std::shared_ptr<SettingsDataSource> m_dataSource;
};

}  // namespace vantrel
