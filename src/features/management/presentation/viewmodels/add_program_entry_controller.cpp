/*
 * Builds the state of the program entry editor from the entry picked for editing. One future
 * provider loads that entry through the editable-program use case, and the other providers derive
 * the editor's controllers, flags, storage type and category from it, with defaults when nothing
 * is loaded. Most providers also watch programsCountProvider, so any change there rebuilds them
 * from the stored entry and drops what was typed. The pick, error and failure states always start
 * as empty or false and are reset whenever the selected id or the programs count changes.
 */
#include "features/management/presentation/viewmodels/add_program_entry_controller.h"

#include "features/management/presentation/providers/controllers_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"

namespace vantrel {

namespace {

/// The loaded entry, or nothing while it loads, reloads, failed or none is selected.
std::optional<EditableProgram> loadedEntry(Ref& ref) {
    const auto entry = ref.watch(selectedProgramForEditingProvider);
    if (!entry.hasValue()) return std::nullopt;
    return entry.value();
}

// Nothing both when no entry is loaded and when the loaded entry carries no program.
std::optional<Program> editedProgram(Ref& ref) {
    auto entry = loadedEntry(ref);
    return entry ? entry->program : std::nullopt;
}

}  // namespace

VANTREL_PROVIDER(Provider<std::shared_ptr<FormKey>>, addNewProgramEntryFormKeyProvider,
                 Lifetime::autoDispose, [](Ref&) { return std::make_shared<FormKey>(); });

// The outer lambda is not a coroutine; each branch returns a task from an inner coroutine, the
// first one already holding no entry.
VANTREL_PROVIDER(FutureProvider<std::optional<EditableProgram>>, selectedProgramForEditingProvider,
                 Lifetime::autoDispose,
                 [](Ref& ref) -> QCoro::Task<std::optional<EditableProgram>> {
                     const std::optional<QString> id =
                         ref.watch(selectedProgramIdForEditingProvider);
                     if (!id)
                         return []() -> QCoro::Task<std::optional<EditableProgram>> {
                             co_return std::nullopt;
                         }();
                     auto usecase = ref.watch(getEditableProgramUsecaseProvider);
                     // The use case and id are passed by value so that the coroutine frame owns
                     // its own copies and does not point into the outer lambda, which returns
                     // before the task finishes.
                     return [](std::shared_ptr<GetEditableProgramUsecase> usecase,
                               QString id) -> QCoro::Task<std::optional<EditableProgram>> {
                         co_return co_await usecase->call(id);
                     }(std::move(usecase), *id);
                 });

VANTREL_PROVIDER(StateProvider<std::shared_ptr<TextEditingController>>,
                 programNameControllerProvider, Lifetime::autoDispose, [](Ref& ref) {
                     // The dependency is only there to trigger a rebuild: a new controller over
                     // the stored name replaces the one the user typed into.
                     ref.watch(programsCountProvider);
                     const auto program = editedProgram(ref);
                     return std::make_shared<TextEditingController>(program ? program->name()
                                                                            : QString());
                 });

VANTREL_PROVIDER(StateProvider<std::shared_ptr<TextEditingController>>,
                 programDescriptionControllerProvider, Lifetime::autoDispose, [](Ref& ref) {
                     ref.watch(programsCountProvider);
                     const auto program = editedProgram(ref);
                     return std::make_shared<TextEditingController>(
                         program ? program->description().value_or(QString()) : QString());
                 });

VANTREL_PROVIDER(StateProvider<bool>, selectedByDefaultBoolStateProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     ref.watch(programsCountProvider);
                     const auto program = editedProgram(ref);
                     // False while no program is loaded, so a new entry starts unticked.
                     return program && program->selectedByDefault();
                 });

VANTREL_PROVIDER(StateProvider<bool>, forcedInstallBoolStateProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     ref.watch(programsCountProvider);
                     const auto program = editedProgram(ref);
                     return program && program->forceInstall();
                 });

VANTREL_PROVIDER(StateProvider<ProgramCommandStorageType>,
                 selectedProgramCommandStorageTypeProvider, Lifetime::autoDispose, [](Ref& ref) {
                     const auto program = editedProgram(ref);
                     // Storage type for a new entry, or while the entry is still loading.
                     return program ? program->programCommandStorageType()
                                    : ProgramCommandStorageType::script;
                 });

// A pick belongs to the entry it was made for: picking another entry, or any write to the
// programs table (a save, a deletion), starts from that entry's own category again.
VANTREL_PROVIDER(StateProvider<std::optional<QString>>, selectedCategoryIdProvider,
                 Lifetime::autoDispose, [](Ref& ref) -> std::optional<QString> {
                     ref.watch(programsCountProvider);
                     ref.watch(selectedProgramIdForEditingProvider);
                     // The value built here is always absent; it holds a pick only after it is set
                     // from outside, until one of the two watched providers changes.
                     return std::nullopt;
                 });

VANTREL_PROVIDER(
    Provider<std::optional<QString>>, selectedCategoryIdForShowingProvider, Lifetime::autoDispose,
    [](Ref& ref) -> std::optional<QString> {
        // Example: nothing picked, edited program in category "c1", category list [c1, c2]: the
        // result is "c1". If "c1" has been deleted, the result is absent.
        std::optional<QString> id = ref.watch(selectedCategoryIdProvider);
        if (!id) {
            const auto program = editedProgram(ref);
            if (program) id = program->fkCategoryId();
        }
        if (!id) return std::nullopt;
        // While the categories are loading or have failed, the list is empty, so every id, even a
        // picked one, comes out absent.
        const auto categories =
            ref.watch(getCategoriesUseCaseProvider).valueOrNull().value_or(QList<Category>{});
        for (const Category& category : categories) {
            if (category.id() == *id) return id;
        }
        return std::nullopt;
    });

VANTREL_PROVIDER(Provider<std::shared_ptr<TextEditingController>>, scriptPathTextControllerProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     ref.watch(programsCountProvider);
                     // Uses the whole entry rather than the program, because the script file is
                     // kept on the entry.
                     const auto entry = loadedEntry(ref);
                     const QString path =
                         entry && entry->scriptFile ? entry->scriptFile->path().path() : QString();
                     return std::make_shared<TextEditingController>(path);
                 });

VANTREL_PROVIDER(StateProvider<bool>, entryErrorsShownProvider, Lifetime::autoDispose,
                 [](Ref& ref) {
                     ref.watch(programsCountProvider);
                     ref.watch(selectedProgramIdForEditingProvider);
                     // Starts false for each entry and after each change to the programs count.
                     return false;
                 });

VANTREL_PROVIDER(StateProvider<std::optional<QString>>, programEntrySaveFailureProvider,
                 Lifetime::autoDispose, [](Ref& ref) -> std::optional<QString> {
                     ref.watch(programsCountProvider);
                     ref.watch(selectedProgramIdForEditingProvider);
                     // Starts absent; the save path stores a message here through the view model's
                     // failure reporter.
                     return std::nullopt;
                 });

}  // namespace vantrel
