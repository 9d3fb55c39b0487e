#pragma once

#include <QMap>
#include <QSet>
#include <QString>

#include "features/bundle/domain/bundle_format.h"

namespace vantrel {

class NativeDatabase;

/// Every row of every catalogue table, exactly as stored (no converter applied), by table
/// name, each table in stored order.
[[nodiscard]] QMap<QString, bundle_format::TableRows> readAllCatalogueRows(NativeDatabase& native);

/// The five command tables' names, in the order the catalogue declares them.
[[nodiscard]] const QStringList& commandTableNames();

}  // namespace vantrel
