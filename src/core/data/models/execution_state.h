#pragma once

#include <QString>

namespace vantrel {

/// State of a feed node during an installation run. `notRun` is a command that was not run
/// because an earlier command of its program failed (distinct from `idle`, a command the run
/// never reached, as after an abort).
enum class ExecutionState : int { idle = 0, executing, executed, failed, paused, aborted, notRun };

/// "ExecutionState." followed by the value name.
QString toString(ExecutionState state);
/// The bare value name, e.g. "executing".
QString executionStateName(ExecutionState state);

}  // namespace vantrel
