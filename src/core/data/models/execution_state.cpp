/*
 * Turns an ExecutionState into its bare name, or into that name after the prefix
 * "ExecutionState.".
 */
#include "core/data/models/execution_state.h"

namespace vantrel {

QString executionStateName(ExecutionState state) {
    switch (state) {
        case ExecutionState::idle:
            return QStringLiteral("idle");
        case ExecutionState::executing:
            return QStringLiteral("executing");
        case ExecutionState::executed:
            return QStringLiteral("executed");
        case ExecutionState::failed:
            return QStringLiteral("failed");
        case ExecutionState::paused:
            return QStringLiteral("paused");
        case ExecutionState::aborted:
            return QStringLiteral("aborted");
        case ExecutionState::notRun:
            return QStringLiteral("notRun");
    }
    // Reached only for a value outside the enumerators, which a cast to this int-based enum can
    // make; it gives the empty name, so toString then yields the prefix alone.
    return {};
}

QString toString(ExecutionState state) {
    return QStringLiteral("ExecutionState.") + executionStateName(state);
}

}  // namespace vantrel
