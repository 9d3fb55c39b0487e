#pragma once

#include <memory>

#include "core/providers/provider_container.h"
#include "features/management/domain/command_parser/vantrel_parser.h"
#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

namespace vantrel {

/// The standard parser over the current editing identity and path normalisation; rebuilt when
/// the program selected for editing changes.
extern const Provider<std::shared_ptr<VantrelParser>> vantrelParserProvider;
/// Tells a normalised path's kind (file or folder) by what exists now.
extern const Provider<std::shared_ptr<NormalizeFileSystemEntityUsecase>>
    normalizeFileSystemEntityUsecaseProvider;
extern const Provider<std::shared_ptr<ParseScriptFileUsecase>> parseScriptFileUsecaseProvider;

}  // namespace vantrel
