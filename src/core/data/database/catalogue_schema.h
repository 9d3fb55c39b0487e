#pragma once

#include <QStringList>
#include <vector>

#include "core/data/database/native_database.h"
#include "core/data/database/table_info.h"

namespace vantrel {

/// The catalogue's tables as a file holds them: made on a new file, checked on an existing
/// one, and brought up to the current schema version when an older one opens.
class CatalogueSchema {
public:
    /// 2: execute commands gained a time limit and further success codes.
    /// 3: every command gained whether its program goes on when it fails.
    static constexpr int kVersion = 3;

    /// The declarations of the eight tables, in creation order.
    [[nodiscard]] static const std::vector<const TableInfo*>& tables();

    /// What a connection does each time it has opened the file. checkFile: whether to check
    /// the file's pages first (skipped only when another connection of this process has just
    /// checked it).
    static void runOpeningSteps(NativeDatabase& native, bool checkFile);

private:
    /// The names of the file's own tables, indexes, views and triggers, in creation order.
    static QStringList schemaObjectNames(NativeDatabase& native);
    /// Throws a DatabaseError unless each of the eight tables is there with the columns of
    /// schema version `version`.
    static void checkTableShapes(NativeDatabase& native, int version);
    /// Brings a checked catalogue of an older schema `version` to kVersion: adds the newer
    /// columns and sets the version in one transaction, and returns true. A file that can only
    /// be read is used as it is, its newer columns read as NULL, and false is returned.
    static bool upgrade(NativeDatabase& native, int version);
    /// Adds the columns newer than `version` and sets kVersion, in one transaction.
    static void addNewerColumns(NativeDatabase& native, int version);
};

}  // namespace vantrel
