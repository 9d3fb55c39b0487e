/*
 * Provides the path use cases, each built over the root directory path.
 */
#include "core/providers/path_providers.h"

#include "core/providers/global_providers.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<NormalizePathUsecase>>, normalizePathUsecaseProvider,
                 Lifetime::kept, [](Ref& ref) {
                     return std::make_shared<NormalizePathUsecase>(
                         ref.watch(rootDirectoryPathProvider));
                 });

VANTREL_PROVIDER(Provider<std::shared_ptr<SelectFileUsecase>>, selectFileUsecaseProvider,
                 Lifetime::kept, [](Ref& ref) {
                     // The NormalizePathUsecase passed in is the one normalizePathUsecaseProvider
                     // holds, so both providers use one instance.
                     return std::make_shared<SelectFileUsecase>(
                         ref.watch(rootDirectoryPathProvider), ref.watch(filePickerWrapperProvider),
                         ref.watch(normalizePathUsecaseProvider));
                 });

}  // namespace vantrel
