/*
 * Reads option values from one tokenized command line into slots kept by long name. parse() walks
 * the tokens once and matches each option token against the definitions by long or short name. It
 * then hands the value to store(), which creates the slot on first use. For an option not marked
 * multiple, store() drops earlier values so the last one wins. ParsedOptions answers lookups by a
 * linear search of its slots.
 */
#include "features/management/domain/command_parser/option_parser.h"

#include "features/management/domain/command_parser/script_parse_error.h"

namespace vantrel {

const ParsedOptions::Slot* ParsedOptions::find(QStringView longName) const {
    for (const Slot& s : m_slots) {
        if (s.longName == longName) return &s;
    }
    return nullptr;
}

// Returns the existing slot or appends an empty one; the reference stays usable only until the
// next append.
ParsedOptions::Slot& ParsedOptions::slot(const QString& longName) {
    for (Slot& s : m_slots) {
        if (s.longName == longName) return s;
    }
    m_slots.append(Slot{longName, {}});
    return m_slots.last();
}

std::optional<QString> ParsedOptions::value(const QString& longName) const {
    const Slot* s = find(longName);
    // For an option given several times, this returns the last value.
    if (!s || s->values.isEmpty()) return std::nullopt;
    return s->values.last();
}

QStringList ParsedOptions::values(const QString& longName) const {
    const Slot* s = find(longName);
    if (!s) return {};
    // A command keeps its values for as long as it lives: at their size, without the room
    // that appending left.
    QStringList values;
    values.reserve(s->values.size());
    values.append(s->values);
    return values;
}

const OptionDefinition* OptionParser::findLong(QStringView name) const {
    for (const auto& d : m_definitions) {
        if (d.longName == name) return &d;
    }
    return nullptr;
}

const OptionDefinition* OptionParser::findShort(QChar name) const {
    for (const auto& d : m_definitions) {
        if (d.shortName == name) return &d;
    }
    return nullptr;
}

ParsedOptions OptionParser::parse(const QStringList& tokens) const {
    ParsedOptions result;
    const auto store = [&result](const OptionDefinition& d, const QString& value) {
        auto& slot = result.slot(d.longName).values;
        // Without multiple, a repeat replaces the earlier value: "-p a -p b" keeps only "b".
        if (!d.multiple) slot.clear();
        if (d.splitCommas) {
            // Splitting keeps empty pieces: "a,,b" gives "a", "" and "b".
            slot.append(value.split(QLatin1Char(',')));
        } else {
            slot.append(value);
        }
    };

    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        // Tokens after "--" are not read at all.
        if (token == QLatin1String("--")) break;

        const OptionDefinition* definition = nullptr;
        std::optional<QString> inlineValue;
        if (token.startsWith(QLatin1String("--"))) {
            const QStringView body = QStringView(token).sliced(2);
            const qsizetype eq = body.indexOf(QLatin1Char('='));
            // For "--path=x" the name is "path" and the value "x". "--path=" gives an empty inline
            // value, which is stored as it is.
            const QStringView name = eq < 0 ? body : body.first(eq);
            definition = findLong(name);
            if (!definition) {
                throw ScriptParseError(
                    QStringLiteral("unknown option \"--%1\"").arg(name.toString()));
            }
            if (eq >= 0) inlineValue = body.sliced(eq + 1).toString();
        } else if (token.size() >= 2 && token.front() == QLatin1Char('-')) {
            // Only the second character names a short option, so "-pfoo" is "-p" with the value
            // "foo". A lone "-" falls through to the ignored branch.
            definition = findShort(token[1]);
            if (!definition) {
                throw ScriptParseError(QStringLiteral("unknown option \"%1\"").arg(token));
            }
            if (token.size() > 2) inlineValue = token.sliced(2);
        } else {
            continue;  // the keyword, an empty token or a stray word
        }

        if (inlineValue) {
            store(*definition, *inlineValue);
            continue;
        }
        if (i + 1 >= tokens.size()) {
            throw ScriptParseError(QStringLiteral("option \"%1\" has no value").arg(token));
        }
        // The next token is the value whatever it looks like, and the index moves past it.
        store(*definition, tokens[++i]);
    }
    return result;
}

}  // namespace vantrel
