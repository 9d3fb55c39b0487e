/*
 * Parses a script file after two checks: a path that is not a regular file gives a failure value,
 * and a file over kMaxFileBytes throws ScriptParseError before anything is read.
 */
#include "features/management/domain/use_cases/parse_script_file_usecase.h"

#include <QFileInfo>

#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

ScriptParseError ParseScriptFileUsecase::tooLarge(const QString& filePath, qint64 size) {
    return ScriptParseError::inFile(
        filePath, QStringLiteral("is %1 MiB (%2 bytes); a script file may have at most %3 MiB")
                      .arg(double(size) / (1024.0 * 1024.0), 0, 'f', 1)
                      .arg(size)
                      .arg(kMaxFileBytes / (qint64{1024} * 1024)));
}

QCoro::Task<ParseScriptFileUsecase::ResultType> ParseScriptFileUsecase::call(
    QString filePath) const {
    auto parser = m_parser;
    const QFileInfo info(filePath);
    if (!info.isFile()) {
        co_return ResultType::failure(std::make_shared<FileNotFoundManagementFailure>(filePath));
    }
    if (info.size() > kMaxFileBytes) throw tooLarge(filePath, info.size());
    co_return ResultType::success(co_await parser->parseScript(info.absoluteFilePath()));
}

}  // namespace vantrel
