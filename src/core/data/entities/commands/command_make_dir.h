/*
 * Declares the command kind that makes a directory. It adds one FileSystemEntity target to the
 * shared command fields, and copyCommandWith returns a copy that takes a new id or index and keeps
 * the same target.
 */
#pragma once

#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Creates a folder with all missing ancestors.
class CommandMakeDir : public CommandFields {
public:
    static constexpr CommandName kCommandName = CommandName::makedir;

    CommandMakeDir() = default;
    CommandMakeDir(QString id, QString fkProgramId, int index, FileSystemEntity targetDirectory)
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_targetDirectory(std::move(targetDirectory)) {}

    [[nodiscard]] const FileSystemEntity& targetDirectory() const { return m_targetDirectory; }

    [[nodiscard]] CommandMakeDir copyCommandWith(const std::optional<QString>& id = {},
                                                 std::optional<int> index = {}) const {
        // Copies the whole command, target included, and passes the id and index to the inherited
        // replace, so this object itself is left unchanged.
        CommandMakeDir c = *this;
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const CommandMakeDir&) const = default;

private:
    FileSystemEntity m_targetDirectory;
};

}  // namespace vantrel
