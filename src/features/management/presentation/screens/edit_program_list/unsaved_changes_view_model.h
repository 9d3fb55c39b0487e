#pragma once

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <memory>

#include "core/providers/provider_view_model.h"

namespace vantrel {

class UnsavedChangesGuard;

/// The question asked before the entry editor's unsaved input would be dropped, and the way
/// to ask it from elsewhere (the window's close asks hasUnsavedChanges() and, when true,
/// askBeforeLeaving(), then closes on leaveAllowed()).
class UnsavedChangesViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// A question waits for its answer (the dialog is up).
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    /// The save answer is being carried out.
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    /// The entry's own fields or command list are unsaved.
    Q_PROPERTY(bool entryChanged READ entryChanged NOTIFY changed)
    Q_PROPERTY(bool newEntry READ newEntry NOTIFY changed)
    Q_PROPERTY(QString entryName READ entryName NOTIFY changed)
    /// The add-command form holds input that is in no command of the list.
    Q_PROPERTY(bool commandFormChanged READ commandFormChanged NOTIFY changed)
    /// The translation key of that form's kind ("commandNames.execute", ...).
    Q_PROPERTY(QString commandKindKey READ commandKindKey NOTIFY changed)
public:
    explicit UnsavedChangesViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool asking() const;
    [[nodiscard]] bool saving() const;
    [[nodiscard]] bool entryChanged() const;
    [[nodiscard]] bool newEntry() const;
    [[nodiscard]] QString entryName() const;
    [[nodiscard]] bool commandFormChanged() const;
    [[nodiscard]] QString commandKindKey() const;

    /// Whether the editor holds anything unsaved now.
    Q_INVOKABLE [[nodiscard]] bool hasUnsavedChanges() const;
    /// Asks (when anything is unsaved) before leaving; leaveAllowed() follows once the input
    /// is saved or discarded, at once when there is none. Nothing follows a cancel.
    Q_INVOKABLE void askBeforeLeaving();

    Q_INVOKABLE void save();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    void leaveAllowed();

protected:
    void start() override;

private:
    void answer(int answer);

    std::shared_ptr<UnsavedChangesGuard> m_guard;
};

}  // namespace vantrel
