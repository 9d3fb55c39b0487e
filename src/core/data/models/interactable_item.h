#pragma once

#include "core/data/models/execution_state.h"

namespace vantrel {

/// Base of the feed tree's nodes: a plain mutable object compared by identity.
class InteractableItem {
public:
    virtual ~InteractableItem() = default;

    bool isSelected = false;
    ExecutionState executionState = ExecutionState::idle;
};

}  // namespace vantrel
