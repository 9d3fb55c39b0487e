#include "features/management/domain/use_cases/parse_script_file_usecase.h"

#include <QFileInfo>

namespace vantrel {

QCoro::Task<ParseScriptFileUsecase::ResultType> ParseScriptFileUsecase::call(
    QString filePath) const {
    auto parser = m_parser;
    const QFileInfo info(filePath);
    if (!info.isFile()) {
        co_return ResultType::failure(std::make_shared<FileNotFoundManagementFailure>(filePath));
    }
    co_return ResultType::success(co_await parser->parseScript(info.absoluteFilePath()));
}

}  // namespace vantrel
