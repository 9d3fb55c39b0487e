#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "core/data/entities/program.h"
#include "core/data/models/interactable_command.h"

namespace vantrel {

/// A program node of the feed tree. A run's tree holds its command nodes in execution order;
/// the programs feed only counts them (their nodes are made when a run or the editor needs
/// them).
class InteractableProgram : public InteractableItem {
public:
    explicit InteractableProgram(Program p) : program(std::move(p)) {}
    Program program;
    QList<InteractableCommandPtr> commands;
    /// How many commands the program has.
    qsizetype commandCount = 0;
    /// Why the commands could not be read (a script that does not parse: file, line and
    /// what is wrong); empty when they were read.
    QString commandsError;

    /// How many of its commands failed without ending it (InteractableCommand::failureIgnored).
    [[nodiscard]] int warnings() const {
        int count = 0;
        for (const InteractableCommandPtr& node : commands) count += node->failureIgnored();
        return count;
    }
};

using InteractableProgramPtr = std::shared_ptr<InteractableProgram>;

}  // namespace vantrel
