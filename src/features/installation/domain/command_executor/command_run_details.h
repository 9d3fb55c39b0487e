#pragma once

#include <QString>

namespace vantrel {

/// What an executor tells about one command beyond its result: the last output of the
/// program it ran, and whether that program asked for a restart of the machine.
struct CommandRunDetails {
    /// The last part of what the program wrote (standard output and error, in the order
    /// written); empty for commands that run no program.
    QString output;
    /// The program succeeded and said that the installation is finished by a restart.
    bool restartNeeded = false;
};

}  // namespace vantrel
