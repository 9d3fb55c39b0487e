#pragma once

#include <QHashFunctions>
#include <QString>

namespace vantrel {

/// A path value: a path text together with its kind (a file or a directory).
/// The text is kept exactly as given; no normalisation happens here.
class FileSystemEntity {
public:
    enum class Kind { File, Directory };

    FileSystemEntity() = default;
    FileSystemEntity(QString path, Kind kind) : m_path(std::move(path)), m_kind(kind) {}
    [[nodiscard]] static FileSystemEntity file(QString path) {
        return {std::move(path), Kind::File};
    }
    [[nodiscard]] static FileSystemEntity directory(QString path) {
        return {std::move(path), Kind::Directory};
    }

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isFile() const { return m_kind == Kind::File; }
    [[nodiscard]] bool isDirectory() const { return m_kind == Kind::Directory; }

    /// "File: 'path'" or "Directory: 'path'".
    [[nodiscard]] QString toString() const;

    bool operator==(const FileSystemEntity&) const = default;

private:
    QString m_path;
    Kind m_kind = Kind::File;
};

inline size_t qHash(const FileSystemEntity& e, size_t seed = 0) {
    return qHashMulti(seed, e.path(), static_cast<int>(e.kind()));
}

}  // namespace vantrel
