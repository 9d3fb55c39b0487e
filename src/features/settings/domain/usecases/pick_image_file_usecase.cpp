#include "features/settings/domain/usecases/pick_image_file_usecase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vantrel {

namespace {

[[noreturn]] void copyFailed(const QString& source, const QString& target, const QString& why) {
    throw PictureCopyError(
        QStringLiteral("cannot copy %1 to %2: %3").arg(source, target, why).toStdString());
}

/// Copies source over target through a temporary file beside it, so that target is replaced
/// only by a complete copy, and a source that is target itself is never truncated.
void replaceWithCopy(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) copyFailed(source, target, input.errorString());
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly)) copyFailed(source, target, output.errorString());
    constexpr qint64 chunkSize = qint64{256} * 1024;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(chunkSize);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            copyFailed(source, target, input.errorString());
        if (output.write(chunk) != chunk.size()) copyFailed(source, target, output.errorString());
    }
    if (!output.commit()) copyFailed(source, target, output.errorString());
}

}  // namespace

const QStringList& PickImageFileUsecase::allowedExtensions() {
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("bmp"), QStringLiteral("png")};
    return extensions;
}

QCoro::Task<> PickImageFileUsecase::call() const {
    auto fetchSettings = m_fetchSettings;
    auto saveSettings = m_saveSettings;
    auto selectFile = m_selectFile;
    const Settings current = co_await fetchSettings->call();
    std::optional<QStringList> extensions = allowedExtensions();
    const QString picked = co_await selectFile->call(std::move(extensions));
    if (picked.isEmpty()) co_return;
    const QString stored = copyIntoPictures(picked);
    Settings updated = current.copyWith(std::nullopt, stored);
    co_await saveSettings->call(std::move(updated));
}

QString PickImageFileUsecase::copyIntoPictures(const QString& source) const {
    const QFileInfo sourceInfo(source);
    QString relative = QDir::toNativeSeparators(m_picturesDirectoryPath + QLatin1Char('/') +
                                                sourceInfo.fileName());
    if (!sourceInfo.isFile()) copyFailed(source, relative, QStringLiteral("no such file"));
    // Compares the files themselves (canonical paths, the file system's case rule), however
    // the two paths are spelled.
    if (QFileInfo(relative) == sourceInfo) return relative;
    // The home page creates the folder, but the settings may be reached before it ever did.
    if (!QDir().mkpath(m_picturesDirectoryPath))
        copyFailed(source, relative, QStringLiteral("the pictures folder cannot be created"));
    replaceWithCopy(source, relative);
    return relative;
}

}  // namespace vantrel
