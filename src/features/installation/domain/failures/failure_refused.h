#pragma once

#include <QString>

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// Why a command is refused before anything is done.
enum class RefusalReason {
    workingFolder,  ///< a delete of the working folder or one of its ancestors
    catalogue,      ///< a delete of the catalogue file or of a folder that holds it
    settings,       ///< a delete of the settings file or of a folder that holds it
    nulCharacter,   ///< a path or an argument holds a NUL character
};

/// A command that Vantrel refuses to carry out because it would destroy what the user did
/// not ask to lose, or because one of its texts cannot be passed on whole.
class FailureRefused final : public InstallFailure {
public:
    /// `text`: the path or argument concerned; a NUL in it is shown as "\0", the empty path
    /// (the working folder) as ".".
    FailureRefused(RefusalReason reason, const QString& text);

    [[nodiscard]] QString toString() const override;

    [[nodiscard]] RefusalReason reason() const { return m_reason; }
    /// The path or argument concerned, printable.
    [[nodiscard]] const QString& text() const { return m_text; }

    /// The reason's name in reports: "workingFolder", "catalogue", "settings", "nulCharacter".
    [[nodiscard]] static QString reasonName(RefusalReason reason);

private:
    RefusalReason m_reason;
    QString m_text;
};

}  // namespace vantrel
