/*
 * Makes the UUID at the first call; a non-empty member means it already exists.
 */
#include "features/management/domain/use_cases/get_uuid_usecase.h"

#include <QUuid>

namespace vantrel {

QString GetUuidUsecase::call() {
    if (m_uuid.isEmpty()) m_uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return m_uuid;
}

}  // namespace vantrel
