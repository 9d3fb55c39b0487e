#pragma once

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/data/entities/commands/base_command.h"
#include "core/providers/provider_view_model.h"
#include "core/text_validators/text_form_validator.h"
#include "core/viewmodels/keyed_list_model.h"
#include "core/viewmodels/text_editing_controller.h"

namespace vantrel {

/// The commands pane: the edited entry's command list, the command picked for editing, and
/// for script storage the script path row.
class CommandsScreenViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// "loading", "error" or "data": the state of the command list.
    Q_PROPERTY(QString state READ state NOTIFY changed)
    /// Why the command list could not be produced (a script's parse error); empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    /// Whether the entry's commands come from a command-script file.
    Q_PROPERTY(bool script READ script NOTIFY changed)
    Q_PROPERTY(vantrel::TextEditingController* scriptPathController READ scriptPathController NOTIFY
                   changed)
    /// The path's message, once it has been typed in (or picked) or a save was tried.
    Q_PROPERTY(QString scriptPathError READ scriptPathError NOTIFY changed)
    /// One row per command (roles "commandId", "kind", "firstKey", "firstValue", "secondKey",
    /// "secondValue", "continuesOnFailure"); rows change in place.
    Q_PROPERTY(vantrel::KeyedListModel* commands READ commands CONSTANT)
    Q_PROPERTY(QString selectedCommandId READ selectedCommandId NOTIFY changed)
public:
    explicit CommandsScreenViewModel(QObject* parent = nullptr);

    [[nodiscard]] const QString& state() const { return m_state; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] bool script() const { return m_script; }
    [[nodiscard]] TextEditingController* scriptPathController() const { return m_scriptPath.get(); }
    [[nodiscard]] QString scriptPathError() const;
    [[nodiscard]] KeyedListModel* commands() { return &m_commands; }
    [[nodiscard]] QString selectedCommandId() const { return m_selectedId.value_or(QString()); }

    /// Picks the command for editing in the add-command pane.
    Q_INVOKABLE void selectCommand(const QString& commandId);
    /// Removes the command from the edited list and empties the add-command form.
    Q_INVOKABLE void removeCommand(const QString& commandId);
    /// Moves the command one place up (-1) or down (1); the command being edited stays so.
    Q_INVOKABLE void moveCommand(const QString& commandId, int offset);
    /// Lets the user pick the script file (not awaited).
    Q_INVOKABLE void browseScript();

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    void showCommands(const QList<BaseCommand>& commands);

    QString m_state = QStringLiteral("loading");
    QString m_errorText;
    bool m_script = false;
    std::shared_ptr<TextEditingController> m_scriptPath;
    bool m_scriptPathTyped = false;
    bool m_errorsShown = false;
    KeyedListModel m_commands;
    QList<BaseCommand> m_list;
    std::optional<QString> m_selectedId;
    std::shared_ptr<TextFieldValidators> m_validators;
};

}  // namespace vantrel
