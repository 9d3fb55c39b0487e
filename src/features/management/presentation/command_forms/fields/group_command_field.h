#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/viewmodels/keyed_list_model.h"
#include "features/management/presentation/command_forms/fields/command_field.h"

namespace vantrel {

/// An ordered group of fields, with an optional heading. Its rows (roles "field", the child
/// object, and "fieldType") change in place when children come and go.
class GroupCommandField : public vantrel::CommandField {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
    Q_PROPERTY(QString groupLabel READ groupLabel CONSTANT)
    Q_PROPERTY(vantrel::KeyedListModel* children READ childrenModel CONSTANT)
    Q_PROPERTY(bool editable READ editable CONSTANT)
public:
    using FieldPtr = std::shared_ptr<CommandField>;

    explicit GroupCommandField(std::vector<FieldPtr> children = {}, QString groupLabel = {},
                               QObject* parent = nullptr);

    [[nodiscard]] QString fieldType() const override { return QStringLiteral("group"); }
    [[nodiscard]] const QString& groupLabel() const { return m_groupLabel; }
    [[nodiscard]] KeyedListModel* childrenModel() { return &m_model; }
    [[nodiscard]] virtual bool editable() const { return false; }
    [[nodiscard]] const std::vector<FieldPtr>& fields() const { return m_children; }

    /// Every child's tokens, in order; empty texts included.
    [[nodiscard]] QStringList getArguments() const override;
    /// Resets every child.
    void reset() override;
    [[nodiscard]] QStringList blankArguments() const override;
    [[nodiscard]] bool isValid() const override;
    void showErrors() override;

protected:
    /// Replaces the children and notifies listeners.
    void setChildren(std::vector<FieldPtr> children);

private:
    void syncRows();

    std::vector<FieldPtr> m_children;
    std::vector<QString> m_keys;
    QString m_groupLabel;
    KeyedListModel m_model;
    int m_nextKey = 0;
};

/// A group whose children the user adds and removes (the arguments of an execute command).
class GroupEditableCommandField : public vantrel::GroupCommandField {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the command forms")
public:
    using ChildFactory = std::function<FieldPtr()>;

    GroupEditableCommandField(ChildFactory childFactory, QString groupLabel = {},
                              QObject* parent = nullptr)
        : GroupCommandField({}, std::move(groupLabel), parent),
          m_childFactory(std::move(childFactory)) {}

    [[nodiscard]] QString fieldType() const override { return QStringLiteral("editableGroup"); }
    [[nodiscard]] bool editable() const override { return true; }

    /// Appends a new child made by the child factory.
    Q_INVOKABLE void addChildCommand();
    /// Removes the child at index (nothing when out of range).
    Q_INVOKABLE void removeAt(int index);
    /// Removes every child.
    void reset() override { replaceChildren({}); }
    [[nodiscard]] QStringList blankArguments() const override { return {}; }
    /// Replaces every child (a loaded command's arguments).
    void replaceChildren(std::vector<FieldPtr> children) { setChildren(std::move(children)); }

private:
    ChildFactory m_childFactory;
};

}  // namespace vantrel
