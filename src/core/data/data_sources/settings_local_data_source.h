#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

#include "core/data/data_sources/settings_data_source.h"
#include "core/data/data_sources/settings_file_error.h"

namespace vantrel {

/// The settings in a YAML file (config.yaml): a mapping of "showBackgroundImage" (a boolean)
/// and "backgroundImagePath" (a string). Saving replaces the file whole and atomically, so a
/// failed save leaves the previous file as it was.
class SettingsLocalDataSource : public SettingsDataSource {
public:
    /// Writes bytes to the device; the number written, or -1 on failure (as QIODevice::write).
    using Writer = std::function<qint64(QIODevice& device, const QByteArray& bytes)>;

    /// The settings file's name, in the working folder.
    static constexpr char kFileName[] = "config.yaml";

    explicit SettingsLocalDataSource(QString filePath, Writer writer = {});

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

    QCoro::Task<Settings> fetch() override;
    QCoro::Task<> save(Settings settings) override;

    /// The settings held by a YAML text; throws SettingsFileError (invalid) naming the fault.
    [[nodiscard]] Settings parse(const QByteArray& yaml) const;
    /// The YAML text of settings: the two keys, in order, as a block mapping.
    [[nodiscard]] static QByteArray serialize(const Settings& settings);

private:
    [[nodiscard]] Settings read() const;
    void write(const Settings& settings) const;

    QString m_filePath;
    Writer m_writer;
};

}  // namespace vantrel
