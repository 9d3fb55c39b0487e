#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "core/data/entities/commands/command_name.h"
#include "core/providers/change_notifier.h"
#include "core/providers/provider_container.h"

namespace vantrel {

/// What the entry editor holds that is not saved.
struct UnsavedChanges {
    /// The entry's fields or its command list differ from the stored entry (for a new entry:
    /// from an empty one).
    bool entry = false;
    /// Whether the entry is a new one, not yet stored.
    bool newEntry = false;
    /// The entry's name as it stands in the name box.
    QString entryName;
    /// The add-command form holds input that is in no command of the list.
    bool commandForm = false;
    /// The kind of that form.
    CommandName commandKind = CommandName::exec;

    [[nodiscard]] bool any() const { return entry || commandForm; }
};

/// What the open editor holds unsaved, read from the editor's state where it exists (nothing
/// when the editor is not open).
[[nodiscard]] UnsavedChanges findUnsavedChanges(ProviderContainer& container);

/// Keeps what the user typed from being dropped without asking. Whatever would replace or
/// close the entry being edited (picking another program, leaving edit mode, closing the
/// window, deleting another program) goes through runOrAsk: with nothing unsaved it runs at
/// once; otherwise the question is put up (asking() and question(); listeners are notified),
/// and the answer decides.
class UnsavedChangesGuard : public ChangeNotifier {
    Q_OBJECT
public:
    enum class Answer { save, discard, cancel };
    using Action = std::function<void()>;

    explicit UnsavedChangesGuard(ProviderContainer& container) : m_container(container) {}

    [[nodiscard]] bool hasUnsavedChanges() const { return findUnsavedChanges(m_container).any(); }
    /// Runs action now when nothing is unsaved, otherwise asks first. A question already open
    /// is replaced by the new one.
    void runOrAsk(Action action);

    /// Whether a question is waiting for its answer.
    [[nodiscard]] bool asking() const { return m_pending != nullptr; }
    /// What is unsaved, as it was when the question was put.
    [[nodiscard]] const UnsavedChanges& question() const { return m_question; }
    /// Whether a save answer is being carried out.
    [[nodiscard]] bool saving() const { return m_saving; }

    /// save: adds the command form's input to the command list and saves the entry as it then
    /// stands; when either is refused (a field is invalid, the store fails) nothing else
    /// happens, the fields show why, and the action is dropped. discard: empties the command
    /// form and runs the action, which replaces the entry. cancel: drops the action.
    QCoro::Task<> answer(Answer answer);

private:
    void finish(bool run);

    ProviderContainer& m_container;
    std::shared_ptr<Action> m_pending;
    UnsavedChanges m_question;
    bool m_saving = false;
};

/// The one guard of the process.
extern const ChangeNotifierProvider<UnsavedChangesGuard> unsavedChangesGuardProvider;

}  // namespace vantrel
