/*
 * Turns the stream of feed trees into one keyed list of category and program rows, and routes the
 * feed's user actions to the feed controller, the unsaved-changes guard and the router. start()
 * follows the stream provider and listens to each new stream. Each tree replaces the rows; each
 * error sets the error text, and a busy or locked catalogue arms a single-shot timer that listens
 * again. The followed selection, edit mode, edited id and settings update their fields and signal
 * only on change. Deletions run detached: the action error is cleared first and set from the
 * failure reason while the view model still exists.
 */
#include "features/management/presentation/screens/programs_feed/programs_feed_view_model.h"

#include <sqlite3.h>
#include <QPointer>

#include "core/async/detached.h"
#include "core/data/database/database_error.h"
#include "core/navigation/router.h"
#include "core/providers/directory_providers.h"
#include "core/providers/selection_providers.h"
#include "core/providers/settings_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"
#include "features/management/presentation/providers/use_cases_providers.h"
#include "features/management/presentation/viewmodels/add_command_controller.h"
#include "features/management/presentation/viewmodels/create_category_viewmodel.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "features/management/presentation/viewmodels/unsaved_changes_guard.h"

namespace vantrel {

namespace {
// The wait in milliseconds before listening again after a busy or locked error.
constexpr int kBusyRetryMs = 2000;

bool isBusy(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseError& e) {
        // SQLite extended result codes carry the primary code in the low byte, so masking with
        // 0xff makes an extended busy or locked code count too.
        const int primary = e.code() & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    } catch (...) {
        // Any error that is not a DatabaseError is never retried.
        return false;
    }
}

// Row keys are the kind, a colon and the id, so a category and a program with the same id never
// share a key; a program with id p1 is keyed "program:p1".
const QString kCategory = QStringLiteral("category");
const QString kProgram = QStringLiteral("program");
}  // namespace

// The role names must stay in the same order as the values each row gets in showTree().
ProgramsFeedViewModel::ProgramsFeedViewModel(QObject* parent)
    : ProviderViewModel(parent),
      m_feed({"kind", "entityId", "categoryId", "name", "description", "selected", "commandsError"},
             this) {}

void ProgramsFeedViewModel::start() {
    // The working folders are made when the feed is first shown; nothing waits for it.
    container().read(createProgramDirectoriesUsecaseProvider)->call();

    // Single-shot: each busy error starts one retry, and showError() starts it again if that retry
    // is also busy.
    m_busyRetry.setInterval(kBusyRetryMs);
    m_busyRetry.setSingleShot(true);
    connect(&m_busyRetry, &QTimer::timeout, this, &ProgramsFeedViewModel::retry);
    // The stream is kept so that retry() can listen to it again; the new subscription replaces the
    // stored one.
    follow(showableSelectableFeedStreamProvider, [this](const Stream<FeedTree>& stream) {
        m_treeStream = stream;
        m_treeSubscription =
            m_treeStream.listen([this](const FeedTree& tree) { showTree(tree); },
                                [this](const std::exception_ptr& error) { showError(error); });
    });
    follow(selectedProgramsProvider, [this](const QStringList& ids) {
        // What the install button installs follows each tick (not the first reading, so that
        // a selection made before this page was shown stays as it was made).
        if (std::exchange(m_selectionFollowed, true) &&
            container().read(programIdsToInstallProvider) != ids) {
            container().set(programIdsToInstallProvider, ids);
        }
        // The signal fires only when the count changes, not on every tick.
        if (ids.size() == m_selectedCount) return;
        m_selectedCount = int(ids.size());
        Q_EMIT selectedCountChanged();
    });
    follow(editModeEnabledProvider, [this](bool enabled) {
        if (enabled == m_editMode) return;
        m_editMode = enabled;
        Q_EMIT editModeChanged();
    });
    follow(selectedProgramIdForEditingProvider, [this](const std::optional<QString>& id) {
        const QString value = id.value_or(QString());
        if (value == m_editingProgramId) return;
        m_editingProgramId = value;
        Q_EMIT editingProgramIdChanged();
    });
    follow(settingsProvider, [this](const Settings& settings) {
        if (settings.showBackgroundImage() == m_showBackgroundImage) return;
        m_showBackgroundImage = settings.showBackgroundImage();
        Q_EMIT showBackgroundImageChanged();
    });
}

void ProgramsFeedViewModel::showTree(const FeedTree& tree) {
    // A tree arrived, so a pending retry after a busy error is no longer needed.
    m_busyRetry.stop();
    std::vector<KeyedListModel::Row> rows;
    for (const auto& category : tree) {
        const Category& c = category->category;
        // A category row uses its id for both entityId and categoryId, with an empty description
        // and commands error.
        rows.push_back({kCategory + QLatin1Char(':') + c.id(),
                        {kCategory, c.id(), c.id(), c.categoryName(), QString(),
                         category->isSelected, QString()}});
        for (const auto& program : category->programs) {
            const Program& p = program->program;
            rows.push_back(
                {kProgram + QLatin1Char(':') + p.id(),
                 {kProgram, p.id(), p.fkCategoryId(), p.name(), p.description().value_or(QString()),
                  program->isSelected, program->commandsError}});
        }
    }
    m_feed.setRows(std::move(rows));
    // An empty tree gives hasFeed false with no error text; any tree clears an earlier error.
    setState(!tree.isEmpty(), QString());
}

void ProgramsFeedViewModel::showError(const std::exception_ptr& error) {
    const QString text = describeException(error);
    // "?" keeps the error text non-empty when the exception has no description, so an error never
    // looks like success.
    setState(false, text.isEmpty() ? QStringLiteral("?") : text);
    // Only busy or locked errors are retried; any other stays shown until a new tree arrives.
    if (isBusy(error)) m_busyRetry.start();
}

void ProgramsFeedViewModel::retry() {
    if (!isAttached()) return;
    // The feed map met the same busy catalogue: it is read again, and with it the tree.
    if (container().read(getFeedMapUsecaseProvider).hasError()) {
        container().invalidate(getFeedMapUsecaseProvider);
    }
    m_treeSubscription =
        m_treeStream.listen([this](const FeedTree& tree) { showTree(tree); },
                            [this](const std::exception_ptr& error) { showError(error); });
}

void ProgramsFeedViewModel::setState(bool hasFeed, const QString& errorText) {
    // stateChanged() fires only when the feed flag or the text actually differs.
    if (hasFeed == m_hasFeed && errorText == m_errorText) return;
    m_hasFeed = hasFeed;
    m_errorText = errorText;
    Q_EMIT stateChanged();
}

std::shared_ptr<FeedController> ProgramsFeedViewModel::controller() const {
    return container().read(feedControllerProvider);
}

void ProgramsFeedViewModel::setCategorySelected(const QString& categoryId, bool value) {
    // Check boxes do nothing in edit mode, where a click selects the program for editing instead.
    if (m_editMode || !isAttached()) return;
    controller()->onCategoryInteraction(categoryId, value);
}

void ProgramsFeedViewModel::setProgramSelected(const QString& programId, const QString& categoryId,
                                               bool value) {
    if (m_editMode || !isAttached()) return;
    controller()->onProgramInteraction(programId, categoryId, value);
}

void ProgramsFeedViewModel::clickProgram(const QString& programId) {
    if (!isAttached()) return;
    const int row = m_feed.indexOf(kProgram + QLatin1Char(':') + programId);
    // A program id that is not in the feed is ignored.
    if (row < 0) return;
    if (m_editMode) {
        // Clicking the program already being edited neither asks nor resets anything.
        if (programId == m_editingProgramId) return;
        ProviderContainer* c = &container();
        container()
            .read(unsavedChangesGuardProvider)
            ->runOrAsk([c, programId, self = QPointer<ProgramsFeedViewModel>(this)] {
                c->set(selectedProgramIdForEditingProvider, std::optional<QString>(programId));
                // A form left as it was loaded still shows the command of the entry before;
                // input of its own was saved or discarded by the user's answer.
                const auto form = c->read(selectedCommandFormProvider).second;
                if (!form->hasUnsavedInput()) form->reset();
                if (self) Q_EMIT self->programSelectedForEditing(programId);
            });
        return;
    }
    // A click toggles the row: the new value is the opposite of its current selected role, sent
    // with the category id stored in that row.
    controller()->onProgramInteraction(programId, m_feed.valueAt(row, "categoryId").toString(),
                                       !m_feed.valueAt(row, "selected").toBool());
}

void ProgramsFeedViewModel::editCategory(const QString& categoryId) {
    if (!isAttached()) return;
    // The id is stored before the signal, so the dialog opened on it already finds it in the
    // provider.
    container().set(selectedCategoryIdForEditionProvider, std::optional<QString>(categoryId));
    Q_EMIT categoryEditRequested(categoryId);
}

// Any deletion writes the programs table, which resets the entry editor: unsaved input of an
// entry that is not deleted with it is asked about first.
void ProgramsFeedViewModel::deleteProgram(const QString& programId) {
    if (!isAttached()) return;
    const auto feedController = controller();
    auto deletion = [feedController, programId, self = QPointer<ProgramsFeedViewModel>(this)] {
        runDeletion(self, feedController->deleteSingleProgramById(programId),
                    QStringLiteral("Deleting a program"),
                    QStringLiteral("failureMessages.programNotDeleted"));
    };
    // The lambda is run directly; the guard is not asked.
    if (programId == m_editingProgramId) return deletion();
    container().read(unsavedChangesGuardProvider)->runOrAsk(std::move(deletion));
}

void ProgramsFeedViewModel::runDeletion(const QPointer<ProgramsFeedViewModel>& self,
                                        QCoro::Task<> deletion, const QString& what,
                                        const QString& messageKey) {
    // An earlier failure is cleared as the new deletion starts. The function is static and reaches
    // the view model only through the QPointer, since it also runs from the guard's callback.
    if (self) self->setActionError(QString(), QString());
    detached(std::move(deletion), what, [self, messageKey](const QString& reason) {
        // The failure is shown only if the view model still exists when the deletion fails.
        if (self) self->setActionError(messageKey, reason);
    });
}

void ProgramsFeedViewModel::setActionError(const QString& messageKey, const QString& reason) {
    // actionErrorChanged() fires only on a change, so clearing an already empty error emits
    // nothing.
    if (messageKey == m_actionErrorKey && reason == m_actionError) return;
    m_actionErrorKey = messageKey;
    m_actionError = reason;
    Q_EMIT actionErrorChanged();
}

void ProgramsFeedViewModel::dismissActionError() {
    setActionError(QString(), QString());
}

void ProgramsFeedViewModel::deleteCategory(const QString& categoryId) {
    if (!isAttached()) return;
    const auto usecase = controller()->deleteSingleCategoryUsecase();
    auto deletion = [usecase, categoryId, self = QPointer<ProgramsFeedViewModel>(this)] {
        runDeletion(self, usecase->call(categoryId), QStringLiteral("Deleting a category"),
                    QStringLiteral("failureMessages.categoryNotDeleted"));
    };
    // The row of the program being edited tells whether it belongs to the deleted category; if so
    // its input goes with the deletion and the guard is not asked.
    const int edited = m_feed.indexOf(kProgram + QLatin1Char(':') + m_editingProgramId);
    if (edited >= 0 && m_feed.valueAt(edited, "categoryId").toString() == categoryId) {
        return deletion();
    }
    container().read(unsavedChangesGuardProvider)->runOrAsk(std::move(deletion));
}

void ProgramsFeedViewModel::install() {
    if (!isAttached()) return;
    // Nothing opens in edit mode or while no program is ticked.
    if (m_editMode || m_selectedCount == 0) return;
    container().read(routerProvider)->push(route_paths::installation);
}

}  // namespace vantrel
