#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/providers/provider_view_model.h"

namespace vantrel {

/// The home page's mode: normal (tick and install) or edit (change the catalogue).
class EditProgramListViewModel : public vantrel::ProviderViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editMode READ editMode WRITE setEditMode NOTIFY editModeChanged)
public:
    explicit EditProgramListViewModel(QObject* parent = nullptr);

    [[nodiscard]] bool editMode() const { return m_editMode; }
    /// Switching edit mode off also clears the program, category and command selections.
    void setEditMode(bool enabled);

Q_SIGNALS:
    void editModeChanged();

protected:
    void start() override;

private:
    bool m_editMode = false;
};

}  // namespace vantrel
