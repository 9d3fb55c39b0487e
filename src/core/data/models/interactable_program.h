#pragma once

#include <QList>
#include <memory>

#include "core/data/entities/program.h"
#include "core/data/models/interactable_command.h"

namespace vantrel {

/// A program node of the feed tree, with its command nodes in execution order.
class InteractableProgram : public InteractableItem {
public:
    explicit InteractableProgram(Program p) : program(std::move(p)) {}
    Program program;
    QList<InteractableCommandPtr> commands;
};

using InteractableProgramPtr = std::shared_ptr<InteractableProgram>;

}  // namespace vantrel
