#include "features/management/presentation/providers/use_cases_providers.h"

#include "core/providers/data_source_providers.h"
#include "features/management/presentation/providers/command_parser_providers.h"

namespace vantrel {

const Provider<std::shared_ptr<GetProgramCommandsUsecase>> getProgramCommandsUsecaseProvider{
    QStringLiteral("getProgramCommandsUsecaseProvider"), Lifetime::autoDispose, [](Ref& ref) {
        return std::make_shared<GetProgramCommandsUsecase>(
            ref.watch(commandLocalDataSourceProvider), ref.watch(parseScriptFileUsecaseProvider),
            ref.watch(scriptFileDataSourceProvider));
    }};

}  // namespace vantrel
