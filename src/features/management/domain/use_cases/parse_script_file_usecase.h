#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "core/data/entities/commands/base_command.h"
#include "core/failures/result.h"
#include "features/management/domain/command_parser/script_parse_error.h"
#include "features/management/domain/command_parser/vantrel_parser.h"
#include "features/management/failures/failures.h"

namespace vantrel {

/// Reads the commands of a program's script file.
class ParseScriptFileUsecase {
public:
    using ResultType = Result<ManagementFailurePtr, QList<BaseCommand>>;
    /// The largest script file read. Real scripts are kilobytes; a larger file is refused
    /// before it is read, so that nothing holds the window or fills memory with it.
    static constexpr qint64 kMaxFileBytes = qint64{4} * 1024 * 1024;

    explicit ParseScriptFileUsecase(std::shared_ptr<const VantrelParser> parser)
        : m_parser(std::move(parser)) {}

    /// The file's commands in line order, or FileNotFoundManagementFailure (with filePath as
    /// given) when no file is there. A relative path is taken from the working directory.
    /// A script that does not parse, or a file larger than kMaxFileBytes (the error names
    /// its size), ends the task with ScriptParseError.
    [[nodiscard]] QCoro::Task<ResultType> call(QString filePath) const;

    /// The error for a script file of size bytes, more than kMaxFileBytes.
    [[nodiscard]] static ScriptParseError tooLarge(const QString& filePath, qint64 size);

private:
    std::shared_ptr<const VantrelParser> m_parser;
};

}  // namespace vantrel
