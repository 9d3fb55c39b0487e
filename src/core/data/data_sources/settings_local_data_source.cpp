/*
 * Reads and writes the settings as a two-key YAML mapping. fetch() and save() run read() and
 * write() synchronously inside their tasks, so a SettingsFileError thrown there reaches whoever
 * awaits the task. read() tells a missing file from an unreadable one and hands the bytes to
 * parse(), which accepts a value only when YAML's core schema gives it the expected type. write()
 * turns the settings into text with serialize() and passes it through the injectable writer into a
 * QSaveFile, which replaces the file only on commit.
 */
#include "core/data/data_sources/settings_local_data_source.h"

#include <yaml-cpp/yaml.h>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace vantrel {

namespace {

const char* const showBackgroundImageKey = "showBackgroundImage";
const char* const backgroundImagePathKey = "backgroundImagePath";

// yaml-cpp tags an untagged plain scalar "?" and an untagged quoted one "!"; the readers below
// tell plain from quoted values by these tags.
const std::string plainTag = "?";
const std::string quotedTag = "!";

// Only these six spellings count as booleans; yes, on or tRuE do not.
bool isPlainBoolean(const std::string& text) {
    static const QStringList words{QStringLiteral("true"),  QStringLiteral("True"),
                                   QStringLiteral("TRUE"),  QStringLiteral("false"),
                                   QStringLiteral("False"), QStringLiteral("FALSE")};
    return words.contains(QString::fromStdString(text));
}

/// Whether a plain (unquoted) scalar means something other than a string: null, a boolean or
/// a number, as YAML's core schema reads it.
bool plainScalarIsNotString(const std::string& text) {
    static const QRegularExpression nonString(
        QStringLiteral(R"(^(~|null|Null|NULL|[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)"
                       R"(|[-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?)"
                       R"(|[-+]?\.(inf|Inf|INF)|\.(nan|NaN|NAN))$)"));
    // An empty plain scalar counts as null, so it is not a string either. For example 42, 0x1F,
    // 1e3 and .inf match the pattern, while 1.2.3 and abc do not.
    return text.empty() || isPlainBoolean(text) ||
           nonString.match(QString::fromStdString(text)).hasMatch();
}

// A quoted "true" carries the "!" tag and is refused, so it never reads as a boolean. Plain True
// passes both checks and lowercases to "true", giving true.
std::optional<bool> booleanOf(const YAML::Node& node) {
    if (!node.IsDefined() || !node.IsScalar()) return std::nullopt;
    const bool plain = node.Tag() == plainTag || node.Tag() == "tag:yaml.org,2002:bool";
    if (!plain || !isPlainBoolean(node.Scalar())) return std::nullopt;
    const QString text = QString::fromStdString(node.Scalar()).toLower();
    return text == QStringLiteral("true");
}

// A plain 123 or null is refused here, while '123' or a plain /pictures/a.png is accepted as text.
std::optional<QString> stringOf(const YAML::Node& node) {
    if (!node.IsDefined() || !node.IsScalar()) return std::nullopt;
    const bool isString = node.Tag() == quotedTag || node.Tag() == "tag:yaml.org,2002:str" ||
                          (node.Tag() == plainTag && !plainScalarIsNotString(node.Scalar()));
    if (!isString) return std::nullopt;
    return QString::fromStdString(node.Scalar());
}

// The default writer: one QIODevice::write of the whole buffer.
qint64 writeAll(QIODevice& device, const QByteArray& bytes) {
    return device.write(bytes);
}

}  // namespace

// An empty writer falls back to writeAll, so m_writer is always callable.
SettingsLocalDataSource::SettingsLocalDataSource(QString filePath, Writer writer)
    : m_filePath(std::move(filePath)), m_writer(writer ? std::move(writer) : Writer(writeAll)) {}

QCoro::Task<Settings> SettingsLocalDataSource::fetch() {
    co_return read();
}

QCoro::Task<> SettingsLocalDataSource::save(Settings settings) {
    write(settings);
    co_return;
}

Settings SettingsLocalDataSource::read() const {
    QFile file(m_filePath);
    // Checked before opening, so absence is reported as missing rather than as an open failure.
    if (!file.exists()) {
        throw SettingsFileError(SettingsFileError::Kind::missing, m_filePath,
                                QStringLiteral("the file does not exist"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw SettingsFileError(SettingsFileError::Kind::unreadable, m_filePath,
                                file.errorString());
    }
    return parse(file.readAll());
}

Settings SettingsLocalDataSource::parse(const QByteArray& yaml) const {
    const auto invalid = [this](const QString& reason) {
        return SettingsFileError(SettingsFileError::Kind::invalid, m_filePath, reason);
    };
    YAML::Node root;
    try {
        root = YAML::Load(yaml.toStdString());
    } catch (const YAML::Exception& error) {
        throw invalid(QStringLiteral("not valid YAML: ") + QString::fromStdString(error.what()));
    }
    if (!root.IsMap()) throw invalid(QStringLiteral("the document is not a mapping"));
    // Read through a const node, so operator[] on an absent key yields an undefined node instead
    // of adding the key to root.
    const YAML::Node& map = root;
    // The path is checked before the flag, so a file lacking both keys reports the path.
    const auto path = stringOf(map[backgroundImagePathKey]);
    if (!path) {
        throw invalid(QStringLiteral("\"%1\" is missing or not a string")
                          .arg(QLatin1String(backgroundImagePathKey)));
    }
    const auto show = booleanOf(map[showBackgroundImageKey]);
    if (!show) {
        throw invalid(QStringLiteral("\"%1\" is missing or not a boolean")
                          .arg(QLatin1String(showBackgroundImageKey)));
    }
    return Settings(*show, *path);
}

QByteArray SettingsLocalDataSource::serialize(const Settings& settings) {
    YAML::Emitter out;
    // Quoted, so that a path such as "123" or "true" reads back as a string.
    out << YAML::BeginMap << YAML::Key << showBackgroundImageKey << YAML::Value
        << settings.showBackgroundImage() << YAML::Key << backgroundImagePathKey << YAML::Value
        << YAML::SingleQuoted << settings.backgroundImagePath().toStdString() << YAML::EndMap;
    // A newline is appended after the emitter's text, so the file ends with a line break.
    QByteArray text(out.c_str(), static_cast<qsizetype>(out.size()));
    text.append('\n');
    return text;
}

void SettingsLocalDataSource::write(const Settings& settings) const {
    const QByteArray text = serialize(settings);
    // A temporary file beside the settings file replaces it only once it is complete.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        throw SettingsFileError(SettingsFileError::Kind::unwritable, m_filePath,
                                file.errorString());
    }
    // Any count other than the full size, including -1, is a failure. The error string is taken
    // before cancelWriting(), which keeps the temporary file from ever replacing the settings
    // file. A writer can fall short without the device setting an error, hence the fallback
    // reason.
    if (m_writer(file, text) != text.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw SettingsFileError(
            SettingsFileError::Kind::unwritable, m_filePath,
            reason.isEmpty() ? QStringLiteral("the write was cut short") : reason);
    }
    // commit() is the one step that replaces the settings file, and only once every byte has been
    // written.
    if (!file.commit()) {
        throw SettingsFileError(SettingsFileError::Kind::unwritable, m_filePath,
                                file.errorString());
    }
}

}  // namespace vantrel
