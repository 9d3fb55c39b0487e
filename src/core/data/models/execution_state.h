#pragma once

#include <QString>

namespace vantrel {

/// State of a feed node during an installation run.
enum class ExecutionState : int { idle = 0, executing, executed, failed, paused, aborted };

/// "ExecutionState." followed by the value name.
QString toString(ExecutionState state);
/// The bare value name, e.g. "executing".
QString executionStateName(ExecutionState state);

}  // namespace vantrel
