/*
 * Maps each CommandName to text: commandNameText gives the bare word, and toString puts the enum's
 * name in front of it.
 */
#include "core/data/entities/commands/command_name.h"

namespace vantrel {

QString commandNameText(CommandName name) {
    switch (name) {
        case CommandName::exec:
            return QStringLiteral("exec");
        case CommandName::copy:
            return QStringLiteral("copy");
        case CommandName::delete_:
            return QStringLiteral("delete");
        case CommandName::move:
            return QStringLiteral("move");
        case CommandName::makedir:
            return QStringLiteral("makedir");
    }
    // Reached only for a value outside the five named kinds, such as a cast integer; the result is
    // then the empty text.
    return {};
}

QString toString(CommandName name) {
    return QStringLiteral("CommandName.") + commandNameText(name);
}

}  // namespace vantrel
