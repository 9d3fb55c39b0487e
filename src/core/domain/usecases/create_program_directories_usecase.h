#pragma once

#include <QStringList>

namespace vantrel {

/// Creates the application's working folders ("install", "pictures") in the current working
/// directory when they are missing.
class CreateProgramDirectoriesUsecase {
public:
    explicit CreateProgramDirectoriesUsecase(QStringList directoryPaths);

    /// Creates, in order, each folder that does not exist yet (not recursively). A folder that
    /// cannot be created is reported with a warning; the others are still created.
    void call() const;

    [[nodiscard]] const QStringList& directoryPaths() const { return m_directoryPaths; }

private:
    QStringList m_directoryPaths;
};

}  // namespace vantrel
