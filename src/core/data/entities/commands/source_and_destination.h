#pragma once

#include <optional>

#include "core/data/entities/commands/command_fields.h"
#include "core/data/entities/commands/command_name.h"
#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// The fields of the kinds that take something from a source to a destination.
class SourceAndDestination : public CommandFields {
public:
    SourceAndDestination() = default;
    SourceAndDestination(QString id, QString fkProgramId, int index, FileSystemEntity sourceFile,
                         FileSystemEntity destinationFile)
        : CommandFields(std::move(id), std::move(fkProgramId), index),
          m_sourceFile(std::move(sourceFile)),
          m_destinationFile(std::move(destinationFile)) {}

    [[nodiscard]] const FileSystemEntity& sourceFile() const { return m_sourceFile; }
    [[nodiscard]] const FileSystemEntity& destinationFile() const { return m_destinationFile; }

    bool operator==(const SourceAndDestination&) const = default;

protected:
    /// "TYPENAME(id: …, sourceFile: …, destinationFile: …)".
    [[nodiscard]] QString transferText(const char* typeName) const;

private:
    FileSystemEntity m_sourceFile;
    FileSystemEntity m_destinationFile;
};

/// A kind made of a source and a destination, named Name; Self is the kind itself.
template <typename Self, CommandName Name>
class TransferCommand : public SourceAndDestination {
public:
    static constexpr CommandName kCommandName = Name;

    using SourceAndDestination::SourceAndDestination;

    [[nodiscard]] Self copyCommandWith(const std::optional<QString>& id = {},
                                       std::optional<int> index = {}) const {
        Self c = static_cast<const Self&>(*this);
        c.replace(id, index);
        return c;
    }
    [[nodiscard]] QString toString() const { return transferText(Self::kTypeName); }
    bool operator==(const TransferCommand&) const = default;
};

}  // namespace vantrel
