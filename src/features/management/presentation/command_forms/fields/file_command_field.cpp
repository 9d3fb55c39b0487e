#include "features/management/presentation/command_forms/fields/file_command_field.h"

#include <QPointer>
#include <QtDebug>

namespace vantrel {

QCoro::Task<> FileCommandField::pickPath(bool ableToPickDirectories) {
    QPointer<FileCommandField> self(this);
    const auto selectFile = m_selectFile;
    const auto extensions = ableToPickDirectories ? std::nullopt : m_allowedExtensions;
    const QString path = co_await selectFile->call(extensions, ableToPickDirectories);
    if (self) self->updateField(path);
}

void FileCommandField::openFilePicker(bool ableToPickDirectories) {
    [[maybe_unused]] auto running = [](QPointer<FileCommandField> self,
                                       QCoro::Task<> pick) -> QCoro::Task<> {
        try {
            co_await std::move(pick);
        } catch (const std::exception& error) {
            qWarning().noquote() << "Choosing a path failed:" << error.what();
        }
    }(this, pickPath(ableToPickDirectories));
}

}  // namespace vantrel
