#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

#include "core/async/stream.h"
#include "core/data/models/interactable_category.h"
#include "core/providers/provider_view_model.h"
#include "core/viewmodels/keyed_list_model.h"

namespace vantrel {

class FeedController;

/// The feed pane: the feed tree as one list of category and program rows, the selection
/// count for the install button, and the feed's operations. A new tree changes only the
/// rows that differ (a tick changes the selection flags of the rows it touches).
class ProgramsFeedViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Rows in feed order. Roles: kind ("category" or "program"), entityId, categoryId, name,
    /// description (empty when none), selected, commandsError (empty when none).
    Q_PROPERTY(QObject* feed READ feedModel CONSTANT)
    /// A tree with at least one category has arrived (and no error since).
    Q_PROPERTY(bool hasFeed READ hasFeed NOTIFY stateChanged)
    /// The reason the feed could not be built; empty when it could.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    /// The number of ticked programs: the size of the installation set.
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedCountChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged)
    /// The program selected for editing; empty when none.
    Q_PROPERTY(QString editingProgramId READ editingProgramId NOTIFY editingProgramIdChanged)
    /// Whether the background picture setting is on (the empty indicator's glass backing).
    Q_PROPERTY(bool showBackgroundImage READ showBackgroundImage NOTIFY showBackgroundImageChanged)
    /// Why the last deletion the user asked for did not happen (the system's reason); empty
    /// when nothing failed. The message that says it has the key actionErrorKey.
    Q_PROPERTY(QString actionError READ actionError NOTIFY actionErrorChanged)
    Q_PROPERTY(QString actionErrorKey READ actionErrorKey NOTIFY actionErrorChanged)
public:
    explicit ProgramsFeedViewModel(QObject* parent = nullptr);

    [[nodiscard]] KeyedListModel* feed() { return &m_feed; }
    [[nodiscard]] QAbstractItemModel* feedModel() { return &m_feed; }
    [[nodiscard]] bool hasFeed() const { return m_hasFeed; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] int selectedCount() const { return m_selectedCount; }
    [[nodiscard]] bool editMode() const { return m_editMode; }
    [[nodiscard]] const QString& editingProgramId() const { return m_editingProgramId; }
    [[nodiscard]] bool showBackgroundImage() const { return m_showBackgroundImage; }
    [[nodiscard]] const QString& actionError() const { return m_actionError; }
    [[nodiscard]] const QString& actionErrorKey() const { return m_actionErrorKey; }

    /// The category check box changed.
    Q_INVOKABLE void setCategorySelected(const QString& categoryId, bool value);
    /// The program check box changed.
    Q_INVOKABLE void setProgramSelected(const QString& programId, const QString& categoryId,
                                        bool value);
    /// A click on a program row: toggles it, or in edit mode selects it for editing.
    Q_INVOKABLE void clickProgram(const QString& programId);
    /// The edit action of a category header: the category dialog then renames it.
    Q_INVOKABLE void editCategory(const QString& categoryId);
    /// Starts deleting the program; the feed follows through the stores.
    Q_INVOKABLE void deleteProgram(const QString& programId);
    /// Starts deleting the category with its programs.
    Q_INVOKABLE void deleteCategory(const QString& categoryId);
    /// Opens the installation page for the ticked programs (nothing when none is ticked).
    Q_INVOKABLE void install();
    /// The user closed the message of a failed deletion.
    Q_INVOKABLE void dismissActionError();

Q_SIGNALS:
    void stateChanged();
    void selectedCountChanged();
    void editModeChanged();
    void editingProgramIdChanged();
    void showBackgroundImageChanged();
    void actionErrorChanged();
    /// The category's edit action was used; selectedCategoryIdForEditionProvider holds its id.
    /// The page opens the category dialog on it.
    void categoryEditRequested(const QString& categoryId);
    /// A program row was clicked in edit mode; the editor panes reset their command form.
    void programSelectedForEditing(const QString& programId);

protected:
    void start() override;

private:
    void showTree(const FeedTree& tree);
    void showError(const std::exception_ptr& error);
    /// Reads the catalogue again after it was found busy.
    void retry();
    void setState(bool hasFeed, const QString& errorText);
    void setActionError(const QString& messageKey, const QString& reason);
    /// Runs a deletion on by itself; its error is logged, and shown while the page lives.
    static void runDeletion(const QPointer<ProgramsFeedViewModel>& self, QCoro::Task<> deletion,
                            const QString& what, const QString& messageKey);
    [[nodiscard]] std::shared_ptr<FeedController> controller() const;

    KeyedListModel m_feed;
    Stream<FeedTree> m_treeStream;
    Subscription m_treeSubscription;
    /// Runs while the catalogue reports busy (another program is writing to it).
    QTimer m_busyRetry;
    bool m_hasFeed = false;
    QString m_errorText;
    int m_selectedCount = 0;
    bool m_editMode = false;
    QString m_editingProgramId;
    bool m_showBackgroundImage = false;
    QString m_actionError;
    QString m_actionErrorKey;
    bool m_selectionFollowed = false;
};

}  // namespace vantrel
