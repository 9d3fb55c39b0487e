#include "core/providers/path_providers.h"

#include "core/providers/global_providers.h"

namespace vantrel {

const Provider<std::shared_ptr<NormalizePathUsecase>> normalizePathUsecaseProvider{
    QStringLiteral("normalizePathUsecaseProvider"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<NormalizePathUsecase>(ref.watch(rootDirectoryPathProvider));
    }};

const Provider<std::shared_ptr<SelectFileUsecase>> selectFileUsecaseProvider{
    QStringLiteral("selectFileUsecaseProvider"), Lifetime::kept, [](Ref& ref) {
        return std::make_shared<SelectFileUsecase>(ref.watch(rootDirectoryPathProvider),
                                                   ref.watch(filePickerWrapperProvider),
                                                   ref.watch(normalizePathUsecaseProvider));
    }};

}  // namespace vantrel
