/*
 * Holds the script file record of a program: its id, the owning program's id and the file's path.
 * All three are set at construction and only read afterwards.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include "core/data/entities/file_system_entity.h"

namespace vantrel {

/// The command-script file of a program whose commands come from a script.
class ScriptFile {
public:
    ScriptFile() = default;
    ScriptFile(QString id, QString fkProgram, FileSystemEntity path)
        : m_id(std::move(id)), m_fkProgram(std::move(fkProgram)), m_path(std::move(path)) {}

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& fkProgram() const { return m_fkProgram; }
    /// Always a file reference.
    [[nodiscard]] const FileSystemEntity& path() const { return m_path; }

    [[nodiscard]] QString toString() const;
    bool operator==(const ScriptFile&) const = default;

private:
    QString m_id;
    QString m_fkProgram;
    FileSystemEntity m_path;
};

// Hashes the same three fields that operator== compares, so equal records give equal hashes.
inline size_t qHash(const ScriptFile& s, size_t seed = 0) {
    return qHashMulti(seed, QStringLiteral("ScriptFile"), s.id(), s.fkProgram(), s.path());
}

}  // namespace vantrel
