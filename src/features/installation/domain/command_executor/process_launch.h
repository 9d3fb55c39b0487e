#pragma once

#include <QString>
#include <QStringList>

namespace vantrel {

/// How a process is started: the file to start, the arguments for the launcher to quote, and
/// on Windows a command-line tail appended verbatim (QProcess::setNativeArguments).
struct ProcessLaunch {
    QString program;
    QStringList arguments;
    QString nativeArguments;

    bool operator==(const ProcessLaunch&) const = default;

    /// Starts the file directly with its arguments, each passed as one argument.
    [[nodiscard]] static ProcessLaunch direct(const QString& executable,
                                              const QStringList& arguments);

    /// How Windows starts `executable` (an absolute path with backslashes): .exe and .com
    /// directly, .msi through msiexec /i, anything else (.bat, .cmd, ...) through the command
    /// interpreter `commandInterpreter` (cmd.exe) with a command line that it neither splits
    /// nor expands. Throws InstallationError for what cmd.exe cannot pass on intact.
    [[nodiscard]] static ProcessLaunch windows(const QString& executable,
                                               const QStringList& arguments,
                                               const QString& commandInterpreter);

    /// The cmd.exe command line tail that runs `script` with `arguments`, as set with
    /// setNativeArguments after the interpreter's own path.
    [[nodiscard]] static QString commandInterpreterLine(const QString& script,
                                                        const QStringList& arguments);

    /// One argument as written on a cmd.exe line: quoted when needed, quotes doubled and "%"
    /// neutralised so that the interpreter takes it literally.
    [[nodiscard]] static QString commandInterpreterArgument(const QString& argument);
};

}  // namespace vantrel
