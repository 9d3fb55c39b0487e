#include "features/management/domain/use_cases/get_program_updates_usecase.h"

#include <limits>

namespace vantrel {

Stream<int> GetProgramUpdatesUsecase::call() const {
    // A list is a value here, so there is no object identity to hash: a counter shared by all
    // listeners gives every emission a token of its own. 0 is left to "nothing delivered yet".
    return m_programs->getProgramListStream().map([counter = m_counter](const QList<Program>&) {
        if (*counter == std::numeric_limits<int>::max()) *counter = 0;
        return ++*counter;
    });
}

}  // namespace vantrel
