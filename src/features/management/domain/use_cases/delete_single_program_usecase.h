#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/data/data_sources/program_data_source.h"

namespace vantrel {

/// Deletes one program entry (its commands and script-file record go with it).
class DeleteSingleProgramUsecase {
public:
    explicit DeleteSingleProgramUsecase(std::shared_ptr<ProgramDataSource> programs)
        : m_programs(std::move(programs)) {}

    /// An unknown id changes nothing.
    QCoro::Task<> call(QString programId) const;

private:
    std::shared_ptr<ProgramDataSource> m_programs;
};

}  // namespace vantrel
