/*
 * Turns the stored continues_on_failure value into a flag and refuses any value other than NULL, 0
 * and 1.
 */
#include "core/data/entities/tables/command_columns.h"

#include "core/data/database/invalid_data_error.h"

namespace vantrel::command_columns {

bool continuesOnFailureFromSql(std::optional<qint64> stored) {
    if (!stored || *stored == 0) return false;
    if (*stored == 1) return true;
    // A stored 2 or -1 lands here and throws instead of being read as true, so a bad row fails as
    // soon as it is read.
    const QString column = QStringLiteral("continues_on_failure");
    throw InvalidDataError(column, QStringLiteral("Cannot read column %1: %2 is neither 0 "
                                                  "(stop the program) nor 1 (continue)")
                                       .arg(column, QString::number(*stored)));
}

}  // namespace vantrel::command_columns
