#pragma once

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QStringList>
#include <chrono>
#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/commands/exit_code.h"
#include "core/data/entities/commands/time_limit.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Runs an executable with arguments; success is judged by its exit code. It may carry a time
/// limit, after which its program is ended and it fails, and further exit codes that count as
/// success besides the expected one.
class CommandExecute : public CommandFields {
public:
    static constexpr CommandName kCommandName = CommandName::exec;

    CommandExecute() = default;
    CommandExecute(QString id, QString fkProgramId, int index, FileSystemEntity executableFile,
                   std::optional<ExitCode> expectedExitCode, QStringList arguments,
                   std::optional<std::chrono::seconds> timeLimit = std::nullopt,
                   QList<ExitCode> successExitCodes = {})
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_executableFile(std::move(executableFile)),
          d(new Details{
              {}, std::move(arguments), expectedExitCode, timeLimit, std::move(successExitCodes)}) {
    }

    [[nodiscard]] const FileSystemEntity& executableFile() const { return m_executableFile; }
    /// The code that counts as success; nothing means 0. Codes written signed are kept as the
    /// unsigned value with the same 32 bits, so -1073741819 and 3221225477 are equal.
    [[nodiscard]] std::optional<ExitCode> expectedExitCode() const { return d->expectedExitCode; }
    [[nodiscard]] const QStringList& arguments() const { return d->arguments; }
    /// How long the program may run (time_limits::isValid); nothing means no limit.
    [[nodiscard]] std::optional<std::chrono::seconds> timeLimit() const { return d->timeLimit; }
    /// Further exit codes that count as success, in the order written; no code twice.
    [[nodiscard]] const QList<ExitCode>& successExitCodes() const { return d->successExitCodes; }
    /// Whether the program returning `code` counts as success: the expected code (0 when none
    /// is set) or one of the further success codes.
    [[nodiscard]] bool acceptsExitCode(ExitCode code) const {
        return code == d->expectedExitCode.value_or(0) || d->successExitCodes.contains(code);
    }

    [[nodiscard]] CommandExecute copyCommandWith(const std::optional<QString>& id = {},
                                                 std::optional<int> index = {}) const {
        CommandExecute c = *this;
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const CommandExecute& other) const {
        return static_cast<const CommandFields&>(*this) == other &&
               m_executableFile == other.m_executableFile && (d == other.d || *d == *other.d);
    }

private:
    /// What only this kind has, kept apart and shared between copies: every command of a
    /// list is as big as its biggest kind, so this keeps a long script's list small.
    struct Details : QSharedData {
        QStringList arguments;
        std::optional<ExitCode> expectedExitCode;
        std::optional<std::chrono::seconds> timeLimit;
        QList<ExitCode> successExitCodes;
        bool operator==(const Details& o) const {
            return arguments == o.arguments && expectedExitCode == o.expectedExitCode &&
                   timeLimit == o.timeLimit && successExitCodes == o.successExitCodes;
        }
    };

    FileSystemEntity m_executableFile;
    QSharedDataPointer<Details> d{new Details};
};

}  // namespace vantrel
