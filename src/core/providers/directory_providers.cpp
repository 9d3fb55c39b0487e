#include "core/providers/directory_providers.h"

namespace vantrel {

const Provider<QString> installDirectoryPathProvider{
    QStringLiteral("installDirectoryPathProvider"), Lifetime::kept,
    [](Ref&) { return QStringLiteral("install"); }};

const Provider<QString> picturesDirectoryPathProvider{
    QStringLiteral("picturesDirectoryPathProvider"), Lifetime::kept,
    [](Ref&) { return QStringLiteral("pictures"); }};

const Provider<QStringList> applicationDirectoryPathsProvider{
    QStringLiteral("applicationDirectoryPathsProvider"), Lifetime::kept, [](Ref& ref) {
        return QStringList{ref.watch(installDirectoryPathProvider),
                           ref.watch(picturesDirectoryPathProvider)};
    }};

const Provider<std::shared_ptr<CreateProgramDirectoriesUsecase>>
    createProgramDirectoriesUsecaseProvider{
        QStringLiteral("createProgramDirectoriesUsecaseProvider"), Lifetime::kept, [](Ref& ref) {
            return std::make_shared<CreateProgramDirectoriesUsecase>(
                ref.watch(applicationDirectoryPathsProvider));
        }};

}  // namespace vantrel
