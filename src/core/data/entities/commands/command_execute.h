#pragma once

#include <QStringList>
#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/commands/exit_code.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Runs an executable with arguments; success is judged by its exit code.
class CommandExecute : public CommandFields {
public:
    static constexpr CommandName kCommandName = CommandName::exec;

    CommandExecute() = default;
    CommandExecute(QString id, QString fkProgramId, int index, FileSystemEntity executableFile,
                   std::optional<ExitCode> expectedExitCode, QStringList arguments)
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_executableFile(std::move(executableFile)),
          m_expectedExitCode(expectedExitCode),
          m_arguments(std::move(arguments)) {}

    [[nodiscard]] const FileSystemEntity& executableFile() const { return m_executableFile; }
    /// The code that counts as success; nothing means 0. Codes written signed are kept as the
    /// unsigned value with the same 32 bits, so -1073741819 and 3221225477 are equal.
    [[nodiscard]] std::optional<ExitCode> expectedExitCode() const { return m_expectedExitCode; }
    [[nodiscard]] const QStringList& arguments() const { return m_arguments; }

    [[nodiscard]] CommandExecute copyCommandWith(std::optional<QString> id = {},
                                                 std::optional<int> index = {}) const {
        CommandExecute c = *this;
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const CommandExecute&) const = default;

private:
    FileSystemEntity m_executableFile;
    std::optional<ExitCode> m_expectedExitCode;
    QStringList m_arguments;
};

}  // namespace vantrel
