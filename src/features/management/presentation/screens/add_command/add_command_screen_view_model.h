#pragma once

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/providers/provider_view_model.h"
#include "features/management/presentation/command_forms/forms/command_form.h"

namespace vantrel {

/// The add-command pane: the chosen kind with its form, and adding or updating a command.
class AddCommandScreenViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Whether a command picked in the commands pane is being edited.
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    /// The kind's row in the kind chooser: exec, copy, delete, move, makedir.
    Q_PROPERTY(int kindIndex READ kindIndex NOTIFY changed)
    /// "exec", "copy", "delete", "move" or "makedir".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(vantrel::CommandForm* form READ form NOTIFY changed)
    /// Why the last press of the add button made no command (the form's line does not parse).
    Q_PROPERTY(QString parseError READ parseError NOTIFY changed)
public:
    explicit AddCommandScreenViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool editing() const { return m_editing; }
    [[nodiscard]] int kindIndex() const { return m_kindIndex; }
    [[nodiscard]] QString kind() const;
    [[nodiscard]] CommandForm* form() const { return m_form.get(); }
    [[nodiscard]] const QString& parseError() const { return m_parseError; }

    /// Chooses the kind of the row in the kind chooser.
    Q_INVOKABLE void chooseKind(int index);
    /// Adds the form's command (or updates the one being edited); the form is emptied only
    /// when that succeeded. True when a command was added or updated.
    Q_INVOKABLE bool addOrUpdateCommand();
    /// Ends the editing of a command and empties the form.
    Q_INVOKABLE void cancelEditing();

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    bool m_editing = false;
    int m_kindIndex = 0;
    CommandFormPtr m_form;
    QString m_parseError;
};

}  // namespace vantrel
