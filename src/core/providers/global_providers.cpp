#include "core/providers/global_providers.h"

#include <QDir>

namespace vantrel {

const Provider<QString> rootDirectoryPathProvider{
    QStringLiteral("rootDirectoryPathProvider"), Lifetime::kept, [](Ref&) {
        return QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator();
    }};

const Provider<std::shared_ptr<FilePickerWrapper>> filePickerWrapperProvider{
    QStringLiteral("filePickerWrapperProvider"), Lifetime::kept,
    [](Ref&) { return std::make_shared<FilePickerWrapper>(); }};

}  // namespace vantrel
