#pragma once

#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Copies a file or a folder tree.
class CommandCopy : public CommandFields {
public:
    static constexpr CommandName kCommandName = CommandName::copy;

    CommandCopy() = default;
    CommandCopy(QString id, QString fkProgramId, int index, FileSystemEntity sourceFile,
                FileSystemEntity destinationFile)
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_sourceFile(std::move(sourceFile)),
          m_destinationFile(std::move(destinationFile)) {}

    [[nodiscard]] const FileSystemEntity& sourceFile() const { return m_sourceFile; }
    [[nodiscard]] const FileSystemEntity& destinationFile() const { return m_destinationFile; }

    [[nodiscard]] CommandCopy copyCommandWith(std::optional<QString> id = {},
                                              std::optional<int> index = {}) const {
        CommandCopy c = *this;
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const CommandCopy&) const = default;

private:
    FileSystemEntity m_sourceFile;
    FileSystemEntity m_destinationFile;
};

}  // namespace vantrel
