#pragma once

#include <memory>

#include "core/async/stream.h"
#include "core/data/data_sources/program_data_source.h"

namespace vantrel {

/// The change token of the programs table: a number that differs after every write to it.
class GetProgramUpdatesUsecase {
public:
    explicit GetProgramUpdatesUsecase(std::shared_ptr<ProgramDataSource> programs)
        : m_programs(std::move(programs)) {}

    /// One token per emission of the program list; never 0, never the same twice in a row.
    [[nodiscard]] Stream<int> call() const;

private:
    std::shared_ptr<ProgramDataSource> m_programs;
    std::shared_ptr<int> m_counter = std::make_shared<int>(0);
};

}  // namespace vantrel
