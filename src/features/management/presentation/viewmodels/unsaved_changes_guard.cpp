/*
 * Tells whether the entry editor holds unsaved input and, when it does, holds back the action that
 * would drop it until the user answers. findUnsavedChanges reads the editor's providers only
 * through peek, so a check never builds editor state. runOrAsk stores the action and the question.
 * answer then drops the action, empties the command form and runs it, or saves the command form
 * and the entry before running it. Listeners hear when a question opens, when saving starts and
 * when the question closes.
 */
#include "features/management/presentation/viewmodels/unsaved_changes_guard.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <chrono>

#include "features/management/presentation/providers/controllers_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"
#include "features/management/presentation/viewmodels/command_editor_controller.h"

namespace vantrel {

namespace {

/// p's value when the container holds one; never builds it.
template <typename V>
std::optional<V> peek(ProviderContainer& container, const ValueProvider<V>& p) {
    // Reading would build the provider, so a closed editor would open; a read that throws counts
    // as absent.
    if (!container.exists(p)) return std::nullopt;
    try {
        return container.read(p);
    } catch (...) {
        return std::nullopt;
    }
}

QString textOf(ProviderContainer& container,
               const ValueProvider<std::shared_ptr<TextEditingController>>& p) {
    const auto controller = peek(container, p);
    // A missing provider and a null controller both give empty text, as in an empty new entry.
    return controller && *controller ? (*controller)->text() : QString();
}

/// Whether the entry's own fields differ from program (an empty new entry when absent).
bool entryFieldsDiffer(ProviderContainer& c, const std::optional<Program>& program,
                       const std::optional<ScriptFile>& script) {
    if (textOf(c, programNameControllerProvider) != (program ? program->name() : QString()))
        return true;
    if (textOf(c, programDescriptionControllerProvider) !=
        (program ? program->description().value_or(QString()) : QString()))
        return true;
    if (peek(c, forcedInstallBoolStateProvider).value_or(false) !=
        (program && program->forceInstall()))
        return true;
    if (peek(c, selectedByDefaultBoolStateProvider).value_or(false) !=
        (program && program->selectedByDefault()))
        return true;
    // With no storage provider, no difference is counted.
    const auto storage = peek(c, selectedProgramCommandStorageTypeProvider);
    if (storage && *storage != (program ? program->programCommandStorageType()
                                        : ProgramCommandStorageType::script))
        return true;
    // For a new entry any picked category counts as a change; for a stored one, only a different
    // id.
    const auto picked = peek(c, selectedCategoryIdProvider).value_or(std::nullopt);
    if (picked && (!program || *picked != program->fkCategoryId())) return true;
    if (textOf(c, scriptPathTextControllerProvider) != (script ? script->path().path() : QString()))
        return true;
    const auto commands = peek(c, commandEditorControllerProvider);
    return commands && *commands && (*commands)->hasChanges();
}

/// Adds the command form's input to the list, then saves the entry. False when either was
/// refused; the fields then show why.
QCoro::Task<bool> saveEverything(ProviderContainer& c) {
    // Read afresh at save time; the form's input is added first.
    if (findUnsavedChanges(c).commandForm) {
        const auto controller = c.read(addCommandControllerProvider);
        const auto outcome = controller->addNewCommand();
        // The add-command pane says why its line does not parse, as after its own button.
        c.set(commandParseErrorProvider, outcome.kind == AddCommandController::Outcome::parseFailed
                                             ? outcome.message
                                             : QString());
        // Any outcome other than added stops the save; the form keeps its input, since reset is
        // skipped.
        if (outcome.kind != AddCommandController::Outcome::added) co_return false;
        controller->reset();
    }
    // Re-read after the command is added, because the added command can itself make the entry
    // differ. With no entry change, the save succeeds without a write.
    if (!findUnsavedChanges(c).entry) co_return true;
    const int before = c.read(programsCountProvider);
    // Turns the field errors on, so a refused save shows why.
    c.set(entryErrorsShownProvider, true);
    const auto viewModel = c.read(addProgramEntryViewModelProvider);
    auto saving = viewModel->addNewProgramEntry();
    if (!co_await std::move(saving)) co_return false;
    // The write resets the editor through the change token when the store reports it; what
    // the user asked for must come after that, or the reset would undo it.
    QElapsedTimer waited;
    waited.start();
    // Polls every 5 ms until the stored program count differs from before, for at most 5000 ms.
    // After that limit the save still counts as done.
    while (c.read(programsCountProvider) == before && waited.elapsed() < 5000) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    co_return true;
}

}  // namespace

UnsavedChanges findUnsavedChanges(ProviderContainer& c) {
    UnsavedChanges changes;
    const auto name = peek(c, programNameControllerProvider);
    // Every flag stays false and entryName stays empty.
    if (!name || !*name) return changes;  // the editor is not open
    changes.entryName = (*name)->text();
    const std::optional<QString> selectedId =
        peek(c, selectedProgramIdForEditingProvider).value_or(std::nullopt);
    changes.newEntry = !selectedId;
    // With an id whose entry has not loaded, or has no program, entry stays false.
    if (!selectedId) {
        changes.entry = entryFieldsDiffer(c, std::nullopt, std::nullopt);
    } else if (const auto entry = peek(c, selectedProgramForEditingProvider);
               entry && entry->hasValue() && entry->value() && entry->value()->program) {
        // While the entry loads, its fields are about to be replaced by the stored ones.
        changes.entry = entryFieldsDiffer(c, entry->value()->program, entry->value()->scriptFile);
    }

    // The command form counts only under persistent storage; under any other storage type its
    // input is ignored.
    const bool persistent =
        peek(c, selectedProgramCommandStorageTypeProvider) == ProgramCommandStorageType::persistent;
    if (const auto form = peek(c, selectedCommandFormProvider); persistent && form) {
        // form pairs the command kind (first) with its form controller (second).
        changes.commandForm = form->second->hasUnsavedInput();
        changes.commandKind = form->first;
    }
    return changes;
}

void UnsavedChangesGuard::runOrAsk(Action action) {
    const UnsavedChanges changes = findUnsavedChanges(m_container);
    // While a save runs, a new action is dropped, neither queued nor run.
    if (!changes.any() || m_saving) {
        if (!m_saving) action();
        return;
    }
    m_question = changes;
    // Replacing the pending action drops the earlier question's action without running it.
    m_pending = std::make_shared<Action>(std::move(action));
    notifyListeners();
}

QCoro::Task<> UnsavedChangesGuard::answer(Answer answer) {
    if (!m_pending || m_saving) co_return;
    switch (answer) {
        case Answer::cancel:
            finish(false);
            co_return;
        case Answer::discard:
            // Only existing form and error state is cleared, so discarding builds neither; the
            // selected command id is set in every case.
            if (m_container.exists(selectedCommandFormProvider)) {
                m_container.read(selectedCommandFormProvider).second->reset();
            }
            m_container.set(selectedCommandIdProvider, std::optional<QString>());
            if (m_container.exists(commandParseErrorProvider)) {
                m_container.set(commandParseErrorProvider, QString());
            }
            finish(true);
            co_return;
        case Answer::save:
            break;
    }
    // The guard may be destroyed while the save waits; self turns null then, and no member is
    // touched.
    QPointer<UnsavedChangesGuard> self(this);
    ProviderContainer* container = &m_container;
    m_saving = true;
    notifyListeners();
    bool saved = false;
    // A throwing save counts as refused, so m_saving is always reset on a guard that still exists.
    try {
        auto saving = saveEverything(*container);
        saved = co_await std::move(saving);
    } catch (...) {
        saved = false;
    }
    if (!self) co_return;
    m_saving = false;
    finish(saved);
}

void UnsavedChangesGuard::finish(bool run) {
    // The question is cleared before the action runs, so a question the action raises through
    // runOrAsk is kept.
    const auto action = std::move(m_pending);
    m_pending.reset();
    m_question = {};
    notifyListeners();
    if (run && action) (*action)();
}

VANTREL_PROVIDER(ChangeNotifierProvider<UnsavedChangesGuard>, unsavedChangesGuardProvider,
                 Lifetime::kept,
                 [](Ref& ref) { return std::make_shared<UnsavedChangesGuard>(ref.container()); });

}  // namespace vantrel
