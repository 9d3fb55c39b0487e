#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <memory>
#include <optional>

#include "core/data/entities/category.h"
#include "core/providers/provider_view_model.h"
#include "core/text_validators/text_form_validator.h"
#include "core/viewmodels/keyed_list_model.h"
#include "core/viewmodels/text_editing_controller.h"

namespace vantrel {

class AddProgramEntryViewModel;

/// The program information pane: the entry's own fields, the category chooser and the save.
class ProgramInformationViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Whether a stored program is being edited (the save button then updates it).
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(vantrel::TextEditingController* nameController READ nameController NOTIFY changed)
    /// The name's message, once it has been typed in or a save was tried.
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(vantrel::TextEditingController* descriptionController READ descriptionController
                   NOTIFY changed)
    Q_PROPERTY(bool forcedInstall READ forcedInstall NOTIFY changed)
    Q_PROPERTY(bool selectedByDefault READ selectedByDefault NOTIFY changed)
    /// 0 for a command-script file, 1 for commands stored in the catalogue.
    Q_PROPERTY(int storageType READ storageType NOTIFY changed)
    /// The categories, in list order (roles "categoryId", "categoryName").
    Q_PROPERTY(vantrel::KeyedListModel* categories READ categories CONSTANT)
    /// "loading", "error" or "data": the state of the category list.
    Q_PROPERTY(QString categoriesState READ categoriesState NOTIFY changed)
    /// Why the category list could not be read, in the "error" state; empty otherwise.
    Q_PROPERTY(QString categoriesErrorText READ categoriesErrorText NOTIFY changed)
    /// The row of the category shown, or -1.
    Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY changed)
    Q_PROPERTY(QString categoryError READ categoryError NOTIFY changed)
    /// The message of the last save that failed; empty otherwise.
    Q_PROPERTY(QString saveFailure READ saveFailure NOTIFY changed)
public:
    explicit ProgramInformationViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool editing() const { return m_editing; }
    [[nodiscard]] TextEditingController* nameController() const { return m_name.get(); }
    [[nodiscard]] QString nameError() const;
    [[nodiscard]] TextEditingController* descriptionController() const {
        return m_description.get();
    }
    [[nodiscard]] bool forcedInstall() const { return m_forcedInstall; }
    [[nodiscard]] bool selectedByDefault() const { return m_selectedByDefault; }
    [[nodiscard]] int storageType() const { return m_storageType; }
    [[nodiscard]] KeyedListModel* categories() { return &m_categories; }
    [[nodiscard]] const QString& categoriesState() const { return m_categoriesState; }
    [[nodiscard]] const QString& categoriesErrorText() const { return m_categoriesErrorText; }
    [[nodiscard]] int categoryIndex() const;
    /// The required-category message while no category is shown (the list still loading
    /// included), once a save was tried. Nothing when the list could not be read, where that
    /// failure is the message.
    [[nodiscard]] QString categoryError() const;
    [[nodiscard]] QString saveFailure() const { return m_saveFailure.value_or(QString()); }

    Q_INVOKABLE void setForcedInstall(bool value);
    Q_INVOKABLE void setSelectedByDefault(bool value);
    Q_INVOKABLE void setStorageType(int value);
    /// Writes the chosen category into the editor.
    Q_INVOKABLE void selectCategory(const QString& categoryId);
    /// Starts the save of the entry (not awaited); the fields show their messages from now on.
    Q_INVOKABLE void save();
    /// Leaves the entry being edited for a new, empty one (asking first about unsaved input).
    Q_INVOKABLE void startNewEntry();
    /// Makes a fresh category name field, before the category dialog opens from the chooser.
    Q_INVOKABLE void prepareCategoryDialog();

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    void setNameController(std::shared_ptr<TextEditingController> controller);

    bool m_editing = false;
    std::shared_ptr<TextEditingController> m_name;
    bool m_nameTyped = false;
    bool m_errorsShown = false;
    std::shared_ptr<TextEditingController> m_description;
    bool m_forcedInstall = false;
    bool m_selectedByDefault = false;
    int m_storageType = 0;
    KeyedListModel m_categories;
    QString m_categoriesState = QStringLiteral("loading");
    QString m_categoriesErrorText;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_saveFailure;
    std::shared_ptr<TextFieldValidators> m_validators;
    std::shared_ptr<AddProgramEntryViewModel> m_viewModel;
};

}  // namespace vantrel
