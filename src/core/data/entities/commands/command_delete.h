/*
 * Declares the delete command: the shared command fields plus a target entity and a recursive
 * flag. Equality is defaulted over all of them, and copyCommandWith swaps the id or index through
 * the base replace.
 */
#pragma once

#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// Deletes a file or a folder.
class CommandDelete : public CommandFields {
public:
    static constexpr CommandName kCommandName = CommandName::delete_;

    CommandDelete() = default;
    CommandDelete(QString id, QString fkProgramId, int index, FileSystemEntity targetEntity,
                  bool recursive)
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_targetEntity(std::move(targetEntity)),
          m_recursive(recursive) {}

    [[nodiscard]] const FileSystemEntity& targetEntity() const { return m_targetEntity; }
    [[nodiscard]] bool recursive() const { return m_recursive; }

    // Copies the whole record and replaces only what is given; a nullopt leaves that id or index
    // unchanged.
    [[nodiscard]] CommandDelete copyCommandWith(const std::optional<QString>& id = {},
                                                std::optional<int> index = {}) const {
        CommandDelete c = *this;
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const CommandDelete&) const = default;

private:
    FileSystemEntity m_targetEntity;
    // A default-made delete is not recursive.
    bool m_recursive = false;
};

}  // namespace vantrel
