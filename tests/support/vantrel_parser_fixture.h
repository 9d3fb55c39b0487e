#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "features/management/domain/command_parser/vantrel_parser.h"

namespace vantrel::test {

/// The standard parser over a root path and an editing identity: the selected program id when
/// given, otherwise the reservedUuid use case (a fresh one when none is given).
inline VantrelParser makeParser(const QString& root, std::optional<QString> selectedProgramId = {},
                                std::shared_ptr<GetUuidUsecase> reservedUuid = nullptr) {
    if (!reservedUuid) reservedUuid = std::make_shared<GetUuidUsecase>();
    return VantrelParser::standard(std::make_shared<GetEditingProgramIdUsecase>(
                                       std::move(selectedProgramId), std::move(reservedUuid)),
                                   std::make_shared<NormalizeFileSystemEntityUsecase>(),
                                   std::make_shared<NormalizePathUsecase>(root));
}

}  // namespace vantrel::test
