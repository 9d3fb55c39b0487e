#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace vantrel {

class ManagementFailure;
/// How management failures travel on the failure side of a Result.
using ManagementFailurePtr = std::shared_ptr<const ManagementFailure>;

/// A foreseen failure of an editing operation, returned instead of thrown. Holds the arguments
/// of its translated message.
class ManagementFailure {
public:
    virtual ~ManagementFailure() = default;

    [[nodiscard]] const QStringList& messageArguments() const { return m_messageArguments; }

protected:
    explicit ManagementFailure(QStringList messageArguments = {})
        : m_messageArguments(std::move(messageArguments)) {}

private:
    QStringList m_messageArguments;
};

/// An entity with the given name already exists.
class EntityAlreadyExistFailure : public ManagementFailure {
public:
    explicit EntityAlreadyExistFailure(const QString& existingName)
        : ManagementFailure({existingName}) {}
};

/// A required field was left empty.
class EmptyFieldFailure : public ManagementFailure {
public:
    EmptyFieldFailure() = default;
};

/// A field refers to something that does not exist (e.g. a deleted category).
class InvalidFieldFailure : public ManagementFailure {
public:
    InvalidFieldFailure() = default;
};

/// The named file does not exist.
class FileNotFoundManagementFailure : public ManagementFailure {
public:
    explicit FileNotFoundManagementFailure(const QString& filePath)
        : ManagementFailure({filePath}) {}
};

}  // namespace vantrel
