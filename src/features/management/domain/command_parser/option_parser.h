#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <optional>

namespace vantrel {

/// One option of a command: "--longName" / "-s". Every option takes a value.
struct OptionDefinition {
    QString longName;
    QChar shortName;
    /// May be given many times; all values are kept, in order.
    bool multiple = false;
    /// Each value is split at every comma into separate values.
    bool splitCommas = false;
};

/// The option values found on one command line, by long name.
class ParsedOptions {
public:
    /// The last value given for a single-valued option, or nothing when it was not given.
    [[nodiscard]] std::optional<QString> value(const QString& longName) const;
    /// Every value given, in order (after comma splitting).
    [[nodiscard]] QStringList values(const QString& longName) const;

private:
    friend class OptionParser;
    struct Slot {
        QString longName;
        QStringList values;
    };
    [[nodiscard]] const Slot* find(QStringView longName) const;
    Slot& slot(const QString& longName);

    // A command has a handful of options: a short array searched in order costs less than a
    // hash built for every line of a script.
    QVarLengthArray<Slot, 4> m_slots;
};

/// Reads the options of one tokenized command line.
///
/// "--name value", "--name=value", "-n value" and "-nvalue" give a value; the token after an
/// option name is always its value, even when empty or starting with a dash. Other tokens are
/// ignored, and "--" ends option processing. An unknown option, or an option name with nothing
/// after it, throws ScriptParseError.
class OptionParser {
public:
    explicit OptionParser(QList<OptionDefinition> definitions)
        : m_definitions(std::move(definitions)) {}

    [[nodiscard]] ParsedOptions parse(const QStringList& tokens) const;
    [[nodiscard]] const QList<OptionDefinition>& definitions() const { return m_definitions; }

private:
    [[nodiscard]] const OptionDefinition* findLong(QStringView name) const;
    [[nodiscard]] const OptionDefinition* findShort(QChar name) const;

    QList<OptionDefinition> m_definitions;
};

}  // namespace vantrel
