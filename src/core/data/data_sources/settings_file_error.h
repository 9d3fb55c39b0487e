#pragma once

#include <QString>
#include <stdexcept>

namespace vantrel {

/// The settings file could not be read or written; says which file and why.
class SettingsFileError : public std::runtime_error {
public:
    enum class Kind {
        missing,  ///< there is no settings file (yet)
        unreadable,
        invalid,  ///< not YAML, or a key missing or of the wrong type
        unwritable
    };

    SettingsFileError(Kind kind, QString path, QString reason)
        : std::runtime_error(
              (QStringLiteral("settings file ") + path + QStringLiteral(": ") + reason)
                  .toStdString()),
          m_kind(kind),
          m_path(std::move(path)),
          m_reason(std::move(reason)) {}

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] const QString& reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_path;
    QString m_reason;
};

}  // namespace vantrel
