#pragma once

#include <QString>
#include <array>

namespace vantrel {

/// The kinds of command, in their fixed order. `delete` is a C++ keyword, hence `delete_`.
enum class CommandName : int { exec = 0, copy = 1, delete_ = 2, move = 3, makedir = 4 };

/// Every kind, in order.
inline constexpr std::array<CommandName, 5> kAllCommandNames = {
    CommandName::exec, CommandName::copy, CommandName::delete_, CommandName::move,
    CommandName::makedir};

/// The bare name: "exec", "copy", "delete", "move" or "makedir".
QString commandNameText(CommandName name);
/// "CommandName." followed by the bare name, e.g. "CommandName.makedir".
QString toString(CommandName name);

}  // namespace vantrel
