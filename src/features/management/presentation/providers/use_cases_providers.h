#pragma once

#include <QList>
#include <memory>

#include "core/providers/provider_container.h"
#include "features/management/domain/use_cases/add_new_program_entry_usecase.h"
#include "features/management/domain/use_cases/create_category_usecase.h"
#include "features/management/domain/use_cases/delete_single_category_usecase.h"
#include "features/management/domain/use_cases/delete_single_program_usecase.h"
#include "features/management/domain/use_cases/feed_commands_cache.h"
#include "features/management/domain/use_cases/get_categories_usecase.h"
#include "features/management/domain/use_cases/get_editable_program_usecase.h"
#include "features/management/domain/use_cases/get_feed_map_usecase.h"
#include "features/management/domain/use_cases/get_feed_stream_usecase.h"
#include "features/management/domain/use_cases/get_program_commands_usecase.h"
#include "features/management/domain/use_cases/save_program_commands_usecase.h"
#include "features/management/domain/use_cases/save_program_script_file_usecase.h"

namespace vantrel {

/// Loads one program's commands, from the database or its script file.
extern const Provider<std::shared_ptr<GetProgramCommandsUsecase>> getProgramCommandsUsecaseProvider;
/// Writes the entry being edited under the editing identity.
extern const Provider<std::shared_ptr<AddNewProgramEntryUsecase>> addNewProgramEntryUsecaseProvider;
extern const Provider<std::shared_ptr<SaveProgramScriptFileUsecase>>
    saveProgramScriptFileUsecaseProvider;
extern const Provider<std::shared_ptr<SaveProgramCommandsUsecase>>
    saveProgramCommandsUsecaseProvider;
/// Loads a program entry for the editor.
extern const Provider<std::shared_ptr<GetEditableProgramUsecase>> getEditableProgramUsecaseProvider;
/// Creates a category, or renames the one selected for edition.
extern const Provider<std::shared_ptr<CreateCategoryUsecase>> createCategoryUsecaseProvider;
/// The live category list, in table order.
extern const StreamProvider<QList<Category>> getCategoriesUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteSingleCategoryUsecase>>
    deleteSingleCategoryUsecaseProvider;
extern const Provider<std::shared_ptr<DeleteSingleProgramUsecase>>
    deleteSingleProgramUsecaseProvider;
/// The feed maps of the catalogue as it changes.
extern const StreamProvider<FeedMap> getFeedMapUsecaseProvider;
/// The commands of the feed's programs, read again only when they may have changed.
extern const Provider<std::shared_ptr<FeedCommandsCache>> feedCommandsCacheProvider;
/// The feed trees over the current selection.
extern const Provider<std::shared_ptr<GetFeedStreamUsecase>> getFeedStreamUsecaseProvider;

}  // namespace vantrel
