#pragma once

namespace vantrel {

/// Starts the GUI, runs the event loop and returns the process exit code.
int runApplication(int argc, char** argv);

}  // namespace vantrel
