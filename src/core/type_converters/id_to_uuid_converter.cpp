/*
 * Empty ids get a fresh random UUID at store time; other ids pass through unchanged.
 */
#include "core/type_converters/id_to_uuid_converter.h"

#include <QUuid>

namespace vantrel {

QString IdToUuidConverter::toSql(const QString& id) {
    if (!id.isEmpty()) return id;
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace vantrel
