/*
 * Keeps a group's child fields, their stable row keys and the list model built from them in step.
 * Token, reset, validation and error calls go to every child in order. setChildren is the one path
 * that changes the children: it gives each child a key, releases removed children later and
 * rebuilds the rows. The editable group builds a new child list from the current one and hands it
 * to setChildren.
 */
#include "features/management/presentation/command_forms/fields/group_command_field.h"

#include <QQmlEngine>
#include <algorithm>

namespace vantrel {

GroupCommandField::GroupCommandField(std::vector<FieldPtr> children, QString groupLabel,
                                     QObject* parent)
    : CommandField({}, parent),
      m_groupLabel(std::move(groupLabel)),
      m_model({QByteArrayLiteral("field"), QByteArrayLiteral("fieldType")}) {
    setChildren(std::move(children));
}

QStringList GroupCommandField::getArguments() const {
    QStringList arguments;
    // The children's tokens are joined in order: a keyed child adds two tokens and an off switch
    // adds none.
    for (const auto& child : m_children) arguments += child->getArguments();
    return arguments;
}

QStringList GroupCommandField::blankArguments() const {
    QStringList arguments;
    for (const auto& child : m_children) arguments += child->blankArguments();
    return arguments;
}

void GroupCommandField::reset() {
    for (const auto& child : m_children) child->reset();
    // The group notifies once, after every child has been emptied.
    notifyListeners();
}

void GroupCommandField::showErrors() {
    for (const auto& child : m_children) child->showErrors();
}

bool GroupCommandField::isValid() const {
    // An empty group is valid, because all_of over no children is true.
    return std::all_of(m_children.begin(), m_children.end(),
                       [](const FieldPtr& child) { return child->isValid(); });
}

void GroupCommandField::setChildren(std::vector<FieldPtr> children) {
    std::vector<QString> keys;
    for (const auto& child : children) {
        auto same = std::find(m_children.begin(), m_children.end(), child);
        // A child already in the group keeps its key, so the model sees the same row. A new child
        // takes the next number, which is never reused. For example, children [a, b] with keys 0
        // and 1, replaced by [b, c], get keys 1 and 2.
        keys.push_back(same != m_children.end() ? m_keys[same - m_children.begin()]
                                                : QString::number(m_nextKey++));
        // C++ ownership stops the QML engine from deleting a field that the shared pointers still
        // hold.
        QQmlEngine::setObjectOwnership(child.get(), QQmlEngine::CppOwnership);
    }
    // A removed child may still be drawn until its row has gone.
    for (const auto& old : m_children) {
        if (std::find(children.begin(), children.end(), old) == children.end()) {
            ChangeNotifier::releaseLater(old);
        }
    }
    // Keys line up with the children index by index, and syncRows relies on that.
    m_children = std::move(children);
    m_keys = std::move(keys);
    syncRows();
    notifyListeners();
}

void GroupCommandField::syncRows() {
    std::vector<KeyedListModel::Row> rows;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        rows.push_back(
            {m_keys[i],
             {QVariant::fromValue<QObject*>(m_children[i].get()), m_children[i]->fieldType()}});
    }
    m_model.setRows(std::move(rows));
}

void GroupEditableCommandField::addChildCommand() {
    std::vector<FieldPtr> children = fields();
    children.push_back(m_childFactory());
    setChildren(std::move(children));
}

void GroupEditableCommandField::removeAt(int index) {
    std::vector<FieldPtr> children = fields();
    // An index out of range returns without any change or notification.
    if (index < 0 || index >= int(children.size())) return;
    children.erase(children.begin() + index);
    setChildren(std::move(children));
}

}  // namespace vantrel
