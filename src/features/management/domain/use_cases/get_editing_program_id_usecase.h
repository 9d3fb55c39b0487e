#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "features/management/domain/use_cases/get_uuid_usecase.h"

namespace vantrel {

/// The program id under which the entry being edited is (or will be) saved.
class GetEditingProgramIdUsecase {
public:
    GetEditingProgramIdUsecase(std::optional<QString> selectedProgramId,
                               std::shared_ptr<GetUuidUsecase> getUuid)
        : m_selectedProgramId(std::move(selectedProgramId)), m_getUuid(std::move(getUuid)) {}

    /// The selected program's id, or the UUID reserved for a new entry when none is selected.
    [[nodiscard]] QString call() const;

private:
    std::optional<QString> m_selectedProgramId;
    std::shared_ptr<GetUuidUsecase> m_getUuid;
};

}  // namespace vantrel
