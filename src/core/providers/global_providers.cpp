#include "core/providers/global_providers.h"

#include <QDir>

namespace vantrel {

QString rootDirectoryPathOf(const QString& directory) {
    QString root = QDir::toNativeSeparators(directory);
    // A drive or file-system root ("C:\", "/") already ends with the separator; doubling it would
    // make the root match no path at all.
    if (!root.endsWith(QDir::separator())) root += QDir::separator();
    return root;
}

VANTREL_PROVIDER(Provider<QString>, rootDirectoryPathProvider, Lifetime::kept,
                 [](Ref&) { return rootDirectoryPathOf(QDir::currentPath()); });

VANTREL_PROVIDER(Provider<std::shared_ptr<FilePickerWrapper>>, filePickerWrapperProvider,
                 Lifetime::kept, [](Ref&) { return std::make_shared<FilePickerWrapper>(); });

}  // namespace vantrel
