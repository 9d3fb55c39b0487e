#pragma once

#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/providers/provider_view_model.h"
#include "core/viewmodels/text_editing_controller.h"

namespace vantrel {

class CreateCategoryViewModel;
class FailureConverter;

/// The category dialog: creates a category, or renames the one selected for edition.
class CategoryDialogViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Whether the dialog renames the category selected for edition.
    Q_PROPERTY(bool renaming READ renaming NOTIFY changed)
    Q_PROPERTY(vantrel::TextEditingController* nameController READ nameController NOTIFY changed)
    /// Whether the last attempt failed (the failure line is shown).
    Q_PROPERTY(bool hasFailure READ hasFailure NOTIFY changed)
    /// The failure's message; empty when the converter has none.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
public:
    explicit CategoryDialogViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool renaming() const { return m_renaming; }
    [[nodiscard]] TextEditingController* nameController() const { return m_name.get(); }
    [[nodiscard]] bool hasFailure() const;
    [[nodiscard]] QString failureText() const;

    /// Creates or renames; on success the dialog is told to close (finished()), a new category
    /// becomes the editor's category, and the selection for edition is reset.
    Q_INVOKABLE void confirm();
    /// Closes without a change: resets the selection for edition.
    Q_INVOKABLE void cancel();
    /// Clears the failure line; called on every edit of the name.
    Q_INVOKABLE void nameEdited();

Q_SIGNALS:
    void changed();
    /// The category was created or renamed; the dialog closes.
    void finished();

protected:
    void start() override;

private:
    bool m_renaming = false;
    std::shared_ptr<CreateCategoryViewModel> m_viewModel;
    std::shared_ptr<TextEditingController> m_name;
    std::shared_ptr<FailureConverter> m_converter;
};

}  // namespace vantrel
