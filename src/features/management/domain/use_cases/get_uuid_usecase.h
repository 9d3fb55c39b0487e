#pragma once

#include <QString>

namespace vantrel {

/// The program id reserved for a new entry: one random version-4 UUID, made at the first call
/// and returned by every later call of the same object.
class GetUuidUsecase {
public:
    /// The UUID in its 36-character lower-case form.
    [[nodiscard]] QString call();

private:
    QString m_uuid;
};

}  // namespace vantrel
