/*
 * Exposes the unsaved-changes guard to QML. start() follows the guard provider and keeps the
 * current guard. Each getter reads from that guard and returns false or an empty string while no
 * guard has arrived. The save, discard and cancel actions all go through answer(), which passes
 * the matching enum value to the guard as a detached task.
 */
#include "features/management/presentation/screens/edit_program_list/unsaved_changes_view_model.h"

#include <QPointer>

#include "core/async/detached.h"
#include "features/management/presentation/viewmodels/unsaved_changes_guard.h"

namespace vantrel {

UnsavedChangesViewModel::UnsavedChangesViewModel(QObject* parent) : ProviderViewModel(parent) {}

void UnsavedChangesViewModel::start() {
    follow(unsavedChangesGuardProvider, [this](const std::shared_ptr<UnsavedChangesGuard>& guard) {
        m_guard = guard;
        Q_EMIT changed();
    });
}

bool UnsavedChangesViewModel::asking() const {
    return m_guard && m_guard->asking();
}

bool UnsavedChangesViewModel::saving() const {
    return m_guard && m_guard->saving();
}

bool UnsavedChangesViewModel::entryChanged() const {
    return m_guard && m_guard->question().entry;
}

bool UnsavedChangesViewModel::newEntry() const {
    return m_guard && m_guard->question().newEntry;
}

QString UnsavedChangesViewModel::entryName() const {
    return m_guard ? m_guard->question().entryName : QString();
}

bool UnsavedChangesViewModel::commandFormChanged() const {
    return m_guard && m_guard->question().commandForm;
}

QString UnsavedChangesViewModel::commandKindKey() const {
    if (!m_guard) return {};
    const CommandName kind = m_guard->question().commandKind;
    // The exec kind uses the key "commandNames.execute"; the other kinds use their own name text,
    // so copy gives "commandNames.copy".
    return QStringLiteral("commandNames.") +
           (kind == CommandName::exec ? QStringLiteral("execute") : commandNameText(kind));
}

bool UnsavedChangesViewModel::hasUnsavedChanges() const {
    return m_guard && m_guard->hasUnsavedChanges();
}

void UnsavedChangesViewModel::askBeforeLeaving() {
    if (!m_guard) return;
    // QPointer guards the signal in case this object is destroyed before the guard runs the action
    // after a later answer.
    m_guard->runOrAsk([self = QPointer<UnsavedChangesViewModel>(this)] {
        if (self) Q_EMIT self->leaveAllowed();
    });
}

void UnsavedChangesViewModel::answer(int answer) {
    if (!m_guard) return;
    // The guard lives as long as the answer's work.
    auto answering = [](std::shared_ptr<UnsavedChangesGuard> guard,
                        UnsavedChangesGuard::Answer given) -> QCoro::Task<> {
        co_await guard->answer(given);
    }(m_guard, static_cast<UnsavedChangesGuard::Answer>(answer));
    // The answer is not awaited; the guard's own state carries the progress, such as saving().
    detached(std::move(answering), QStringLiteral("Answering the unsaved-changes question"));
}

void UnsavedChangesViewModel::save() {
    answer(int(UnsavedChangesGuard::Answer::save));
}

void UnsavedChangesViewModel::discard() {
    answer(int(UnsavedChangesGuard::Answer::discard));
}

void UnsavedChangesViewModel::cancel() {
    answer(int(UnsavedChangesGuard::Answer::cancel));
}

}  // namespace vantrel
