#pragma once

#include <QList>
#include <memory>

#include "core/data/entities/category.h"
#include "core/data/models/interactable_program.h"

namespace vantrel {

/// A category node of the feed tree, with its program nodes in program-list order.
class InteractableCategory : public InteractableItem {
public:
    explicit InteractableCategory(Category c) : category(std::move(c)) {}
    Category category;
    QList<InteractableProgramPtr> programs;
};

using InteractableCategoryPtr = std::shared_ptr<InteractableCategory>;
/// A feed tree: the category nodes in order. Copies share the nodes.
using FeedTree = QList<InteractableCategoryPtr>;

}  // namespace vantrel
