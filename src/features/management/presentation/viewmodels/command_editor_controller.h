#pragma once

#include <QList>
#include <QString>

#include "core/async/async_value.h"
#include "core/data/entities/commands/base_command.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// The command list of the entry being edited, in order, while it is edited. Changes are
/// published as a new state; the list reaches the store when the entry is saved.
class CommandEditorController : public ChangeNotifier {
    Q_OBJECT
public:
    using State = AsyncValue<QList<BaseCommand>>;

    /// Over commands; a command without an id gets a new one here, so that each command of the
    /// list can be picked, updated and deleted on its own.
    explicit CommandEditorController(QList<BaseCommand> commands);
    /// Over a state that is not data (the entry is loading, or its commands could not be
    /// produced). The first change makes it data over an empty list.
    explicit CommandEditorController(State state);

    [[nodiscard]] const State& state() const { return m_state; }
    [[nodiscard]] QList<BaseCommand> commands() const {
        return m_state.valueOrNull().value_or(QList<BaseCommand>{});
    }

    /// A command without an id is appended with a new id; one with an id replaces the command
    /// of that id in place (nothing changes when there is none).
    void addCommand(const BaseCommand& command);
    /// Removes every command with that id.
    void deleteSingleCommandById(const QString& id);
    /// Moves the command with that id by offset places (-1: up, 1: down), as far as the list
    /// allows. False when nothing moved.
    bool moveCommand(const QString& id, int offset);
    /// Starts over from the commands of another script file (or the reason there are none):
    /// what the entry's source now yields, not an edit of the list.
    void replaceFromSource(State state);
    /// Whether the list differs from the one it started from (added, changed, removed or
    /// moved commands).
    [[nodiscard]] bool hasChanges() const;

private:
    void publish(QList<BaseCommand> commands);

    State m_state;
    State m_initial;
};

/// A new random version-4 UUID in its 36-character text form.
[[nodiscard]] QString newCommandId();

/// The editor of the current entry's commands; rebuilt whenever the editable entry changes.
extern const ChangeNotifierProvider<CommandEditorController> commandEditorControllerProvider;
/// The state of the command editor.
extern const Provider<CommandEditorController::State> commandsListProvider;
/// The list a save stores: the command list, or an empty list while it has none.
extern const Provider<QList<BaseCommand>> savableCommandListProvider;

}  // namespace vantrel
