/*
 * Registers the script parser and what depends on it. The parser watches the editing-identity
 * usecase and both normalisers, and the script file parse usecase watches the parser, so a new
 * editing identity makes a new parser and, in turn, a new parse usecase.
 */
#include "features/management/presentation/providers/command_parser_providers.h"

#include "core/providers/path_providers.h"
#include "features/management/presentation/providers/editing_context_providers.h"

namespace vantrel {

VANTREL_PROVIDER(Provider<std::shared_ptr<VantrelParser>>, vantrelParserProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     return std::make_shared<VantrelParser>(VantrelParser::standard(
                         ref.watch(getEditingProgramIdUsecaseProvider),
                         ref.watch(normalizeFileSystemEntityUsecaseProvider),
                         ref.watch(normalizePathUsecaseProvider)));
                 });

// Kept and built from no other provider, so the same instance serves every parser rebuild.
VANTREL_PROVIDER(Provider<std::shared_ptr<NormalizeFileSystemEntityUsecase>>,
                 normalizeFileSystemEntityUsecaseProvider, Lifetime::kept,
                 [](Ref&) { return std::make_shared<NormalizeFileSystemEntityUsecase>(); });

VANTREL_PROVIDER(Provider<std::shared_ptr<ParseScriptFileUsecase>>, parseScriptFileUsecaseProvider,
                 Lifetime::autoDispose, [](Ref& ref) {
                     // Watches the parser, so this usecase is replaced whenever the parser is.
                     return std::make_shared<ParseScriptFileUsecase>(
                         ref.watch(vantrelParserProvider));
                 });

}  // namespace vantrel
