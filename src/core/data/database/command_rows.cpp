/*
 * Reads the five command tables as one set of commands. readEach() runs the same where against
 * each table in a fixed order, wraps every row as a BaseCommand inside one PathKindScope, and
 * hands it to a callback. select() gathers the commands into one list and selectByProgram() into
 * lists keyed by program id, both then sorted by index. countByProgram() reads no commands and
 * sums grouped counts per table instead.
 */
#include "core/data/database/command_rows.h"

#include <algorithm>

#include "core/data/database/table_rows.h"
#include "core/data/entities/tables/commands_copy.h"
#include "core/data/entities/tables/commands_delete.h"
#include "core/data/entities/tables/commands_execute_table.h"
#include "core/data/entities/tables/commands_make_dir.h"
#include "core/data/entities/tables/commands_move.h"
#include "core/data/file_system/path_kind.h"

namespace vantrel::command_rows {

namespace {

/// Hands every matching row of the five tables to take as a command, table by table.
template <typename Take>
void readEach(NativeDatabase& native, const Where& where, Take take) {
    // One scope spans all five reads, so they count as one reading.
    const PathKindScope oneReading;
    const auto from = [&](auto rows) {
        for (auto& row : rows) take(BaseCommand(std::move(row)));
    };
    from(selectRows<CommandsExecuteTable>(native, where));
    from(selectRows<CommandsCopy>(native, where));
    from(selectRows<CommandsDelete>(native, where));
    from(selectRows<CommandsMove>(native, where));
    from(selectRows<CommandsMakeDir>(native, where));
}

// Stable, so commands with equal indexes keep table order: an index 2 in the copy table stays
// ahead of an index 2 in the move table.
void sortByIndex(QList<BaseCommand>& commands) {
    std::stable_sort(
        commands.begin(), commands.end(),
        [](const BaseCommand& a, const BaseCommand& b) { return a.index() < b.index(); });
}

}  // namespace

QList<BaseCommand> select(NativeDatabase& native, const Where& where) {
    QList<BaseCommand> commands;
    readEach(native, where, [&](BaseCommand&& command) { commands.push_back(std::move(command)); });
    sortByIndex(commands);
    return commands;
}

QHash<QString, QList<BaseCommand>> selectByProgram(NativeDatabase& native, const Where& where) {
    QHash<QString, QList<BaseCommand>> byProgram;
    readEach(native, where, [&](BaseCommand&& command) {
        byProgram[command.fkProgramId()].push_back(std::move(command));
    });
    // Each program's list is sorted on its own once every table has been read, since its commands
    // arrive table by table.
    for (auto it = byProgram.begin(); it != byProgram.end(); ++it) sortByIndex(it.value());
    return byProgram;
}

QHash<QString, qsizetype> countByProgram(NativeDatabase& native) {
    QHash<QString, qsizetype> counts;
    for (const TableInfo* table :
         {&CommandsExecuteTable::info(), &CommandsCopy::info(), &CommandsDelete::info(),
          &CommandsMove::info(), &CommandsMakeDir::info()}) {
        // A program with rows in three tables gets their counts added together, for example 2 + 1
        // + 4 = 7.
        auto statement = native.prepare(
            QStringLiteral("SELECT \"fk_program_id\", COUNT(*) FROM %1 GROUP BY \"fk_program_id\"")
                .arg(TableInfo::quoted(table->name())));
        while (statement.step()) counts[statement.text(0)] += statement.integer(1);
    }
    return counts;
}

}  // namespace vantrel::command_rows
