/*
 * Fills a path field from the file or folder dialog, which runs as a detached coroutine started
 * from the screen.
 */
#include "features/management/presentation/command_forms/fields/file_command_field.h"

#include <QPointer>
#include <QtDebug>

#include "core/async/detached.h"

namespace vantrel {

QCoro::Task<> FileCommandField::pickPath(bool ableToPickDirectories) {
    QPointer<FileCommandField> self(this);
    // Holding a copy of the shared pointer keeps the use case alive across the await even if the
    // field goes away.
    const auto selectFile = m_selectFile;
    // Picking folders passes no extension filter.
    const auto extensions = ableToPickDirectories ? std::nullopt : m_allowedExtensions;
    const QString path = co_await selectFile->call(extensions, ableToPickDirectories);
    // If the field was destroyed while the dialog was open, the QPointer is null and the path is
    // dropped.
    if (self) self->updateField(path);
}

void FileCommandField::openFilePicker(bool ableToPickDirectories) {
    detached(pickPath(ableToPickDirectories), QStringLiteral("Choosing a path"));
}

}  // namespace vantrel
