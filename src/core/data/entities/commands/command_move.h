#pragma once

#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Moves a file: a copy followed by a delete of the source.
class CommandMove : public CommandFields {
public:
    static constexpr CommandName kCommandName = CommandName::move;

    CommandMove() = default;
    CommandMove(QString id, QString fkProgramId, int index, FileSystemEntity sourceFile,
                FileSystemEntity destinationFile)
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_sourceFile(std::move(sourceFile)),
          m_destinationFile(std::move(destinationFile)) {}

    [[nodiscard]] const FileSystemEntity& sourceFile() const { return m_sourceFile; }
    [[nodiscard]] const FileSystemEntity& destinationFile() const { return m_destinationFile; }

    [[nodiscard]] CommandMove copyCommandWith(std::optional<QString> id = {},
                                              std::optional<int> index = {}) const {
        CommandMove c = *this;
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const CommandMove&) const = default;

private:
    FileSystemEntity m_sourceFile;
    FileSystemEntity m_destinationFile;
};

}  // namespace vantrel
