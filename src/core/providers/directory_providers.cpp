/*
 * Provides the working folder names, the list of them and the use case that creates them.
 */
#include "core/providers/directory_providers.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<QString>, installDirectoryPathProvider, Lifetime::kept,
                 [](Ref&) { return QStringLiteral("install"); });

VANTREL_PROVIDER(Provider<QString>, picturesDirectoryPathProvider, Lifetime::kept,
                 [](Ref&) { return QStringLiteral("pictures"); });

VANTREL_PROVIDER(Provider<QStringList>, applicationDirectoryPathsProvider, Lifetime::kept,
                 [](Ref& ref) {
                     // The order here is the creation order, install first, then pictures; both
                     // names are relative, so they resolve against the working directory.
                     return QStringList{ref.watch(installDirectoryPathProvider),
                                        ref.watch(picturesDirectoryPathProvider)};
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<CreateProgramDirectoriesUsecase>>,
                 createProgramDirectoriesUsecaseProvider, Lifetime::kept, [](Ref& ref) {
                     // The use case gets the list held by applicationDirectoryPathsProvider.
                     return std::make_shared<CreateProgramDirectoriesUsecase>(
                         ref.watch(applicationDirectoryPathsProvider));
                 });

}  // namespace vantrel
