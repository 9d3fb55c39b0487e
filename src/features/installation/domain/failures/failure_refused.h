#pragma once

#include <QString>

#include "features/installation/domain/failures/install_failure.h"

namespace vantrel {

/// Why a command is refused before anything is done.
enum class RefusalReason {
    workingFolder,   ///< the working folder, or one of its ancestors for a delete
    catalogue,       ///< the catalogue, one of SQLite's files beside it, or a folder holding one
    settings,        ///< the settings file, or a folder holding it
    nulCharacter,    ///< a path or an argument holds a NUL character
    notRegularFile,  ///< a copy or move of something that is neither a file nor a folder
};

/// How the refused path stands to the file that Vantrel keeps.
enum class RefusalRelation {
    is,      ///< it is that file, however it is spelled
    holds,   ///< it is a folder that holds it
    inside,  ///< it lies below it
};

/// A command that Vantrel refuses to carry out because it would destroy what the user did
/// not ask to lose, or because one of its texts cannot be passed on whole.
class FailureRefused final : public InstallFailure {
public:
    /// `text`: the path or argument concerned; a NUL in it is shown as "\0", the empty path
    /// (the working folder) as ".". `detail`: for the working folder, the catalogue and the
    /// settings, the file Vantrel keeps as the working folder names it (native separators, "."
    /// for the working folder itself); for notRegularFile, what the path is: "fifo", "socket",
    /// "blockDevice", "characterDevice" or "other".
    FailureRefused(RefusalReason reason, const QString& text, QString detail = QString(),
                   RefusalRelation relation = RefusalRelation::is);

    [[nodiscard]] QString toString() const override;

    [[nodiscard]] RefusalReason reason() const { return m_reason; }
    /// The path or argument concerned, printable.
    [[nodiscard]] const QString& text() const { return m_text; }
    /// The file Vantrel keeps, or what kind of entry the path is; may be empty.
    [[nodiscard]] const QString& detail() const { return m_detail; }
    [[nodiscard]] RefusalRelation relation() const { return m_relation; }

    /// The reason's name in reports: "workingFolder", "catalogue", "settings", "nulCharacter",
    /// "notRegularFile".
    [[nodiscard]] static QString reasonName(RefusalReason reason);
    /// The relation's name in reports: "is", "holds", "inside".
    [[nodiscard]] static QString relationName(RefusalRelation relation);

private:
    RefusalReason m_reason;
    QString m_text;
    QString m_detail;
    RefusalRelation m_relation;
};

}  // namespace vantrel
