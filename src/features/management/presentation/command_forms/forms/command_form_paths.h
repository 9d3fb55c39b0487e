/*
 * Gives two base forms for path commands: one with a source and a destination path, one with a
 * single target path. Each constructor wraps its path fields in a group field for the CommandForm
 * base and also keeps its own shared pointers to the same fields. QML reaches the fields through
 * these pointers, and subclasses push parsed paths into them through the protected fill, so what
 * fill writes shows in the group the base holds.
 */
#pragma once

#include "features/management/presentation/command_forms/fields/file_command_field.h"
#include "features/management/presentation/command_forms/forms/command_form.h"

namespace vantrel {

/// A form with a source and a destination path (copy, move).
class SourceDestinationCommandForm : public vantrel::CommandForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its provider")
    Q_PROPERTY(vantrel::FileCommandField* sourceField READ sourceField CONSTANT)
    Q_PROPERTY(vantrel::FileCommandField* destinationField READ destinationField CONSTANT)
public:
    // The group lists source before destination; the group and the members point to the same field
    // objects, since source and destination are copied into the group before being moved into the
    // members.
    SourceDestinationCommandForm(QString keyword, std::shared_ptr<FormKey> formKey,
                                 std::shared_ptr<FileCommandField> source,
                                 std::shared_ptr<FileCommandField> destination,
                                 std::shared_ptr<SwitchCommandField> ifFailed)
        : CommandForm(std::move(keyword),
                      std::make_shared<GroupCommandField>(
                          std::vector<GroupCommandField::FieldPtr>{source, destination}),
                      std::move(formKey), std::move(ifFailed)),
          m_source(std::move(source)),
          m_destination(std::move(destination)) {}

    // Raw pointers for QML; the fields are owned through the form's shared pointers and the group,
    // not by the caller.
    [[nodiscard]] FileCommandField* sourceField() const { return m_source.get(); }
    [[nodiscard]] FileCommandField* destinationField() const { return m_destination.get(); }

protected:
    // Source is written before destination; each updateField replaces the whole text.
    void fill(const QString& source, const QString& destination) {
        m_source->updateField(source);
        m_destination->updateField(destination);
    }

private:
    std::shared_ptr<FileCommandField> m_source;
    std::shared_ptr<FileCommandField> m_destination;
};

/// A form with one target path (delete, make directory).
class TargetCommandForm : public vantrel::CommandForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its provider")
    Q_PROPERTY(vantrel::FileCommandField* targetField READ targetField CONSTANT)
public:
    // The target is copied into the group before being moved into m_target, so both refer to one
    // field.
    TargetCommandForm(QString keyword, std::shared_ptr<FormKey> formKey,
                      std::shared_ptr<FileCommandField> target,
                      std::shared_ptr<SwitchCommandField> ifFailed)
        : CommandForm(
              std::move(keyword),
              std::make_shared<GroupCommandField>(std::vector<GroupCommandField::FieldPtr>{target}),
              std::move(formKey), std::move(ifFailed)),
          m_target(std::move(target)) {}

    [[nodiscard]] FileCommandField* targetField() const { return m_target.get(); }

protected:
    void fill(const QString& target) { m_target->updateField(target); }

private:
    std::shared_ptr<FileCommandField> m_target;
};

}  // namespace vantrel
