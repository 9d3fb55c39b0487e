#pragma once

#include <QHashFunctions>
#include <optional>
#include <variant>

#include "core/data/entities/commands/command_copy.h"
#include "core/data/entities/commands/command_delete.h"
#include "core/data/entities/commands/command_execute.h"
#include "core/data/entities/commands/command_make_dir.h"
#include "core/data/entities/commands/command_move.h"

namespace vantrel {

/// A command of any of the five kinds, as a value.
class BaseCommand {
public:
    using Variant =
        std::variant<CommandExecute, CommandCopy, CommandDelete, CommandMove, CommandMakeDir>;

    BaseCommand() = default;
    BaseCommand(CommandExecute c) : m_value(std::move(c)) {}  // NOLINT: implicit by design
    BaseCommand(CommandCopy c) : m_value(std::move(c)) {}     // NOLINT
    BaseCommand(CommandDelete c) : m_value(std::move(c)) {}   // NOLINT
    BaseCommand(CommandMove c) : m_value(std::move(c)) {}     // NOLINT
    BaseCommand(CommandMakeDir c) : m_value(std::move(c)) {}  // NOLINT

    [[nodiscard]] const QString& id() const { return fields().id(); }
    [[nodiscard]] const QString& fkProgramId() const { return fields().fkProgramId(); }
    [[nodiscard]] int index() const { return fields().index(); }
    /// Whether its program goes on when this command fails.
    [[nodiscard]] bool continuesOnFailure() const { return fields().continuesOnFailure(); }
    [[nodiscard]] CommandName commandName() const {
        return std::visit([](const auto& c) { return c.kCommandName; }, m_value);
    }

    /// The same command with the given id and/or index replaced.
    [[nodiscard]] BaseCommand copyCommandWith(const std::optional<QString>& id = {},
                                              std::optional<int> index = {}) const {
        return std::visit([&](const auto& c) { return BaseCommand(c.copyCommandWith(id, index)); },
                          m_value);
    }

    /// The same command with continuesOnFailure() set to `on`.
    [[nodiscard]] BaseCommand withContinuesOnFailure(bool on) const {
        BaseCommand copy = *this;
        std::visit([on](auto& c) { c.setContinuesOnFailure(on); }, copy.m_value);
        return copy;
    }

    /// The command as kind T, or nullptr when it is of another kind.
    template <typename T>
    [[nodiscard]] const T* as() const {
        return std::get_if<T>(&m_value);
    }
    [[nodiscard]] const Variant& variant() const { return m_value; }

    [[nodiscard]] QString toString() const {
        return std::visit([](const auto& c) { return c.toString(); }, m_value);
    }
    bool operator==(const BaseCommand&) const = default;

private:
    [[nodiscard]] const CommandFields& fields() const {
        return std::visit([](const auto& c) -> const CommandFields& { return c; }, m_value);
    }

    Variant m_value;
};

size_t qHash(const BaseCommand& command, size_t seed = 0);

// Each kind hashes as the command it is, so that any command record can key a map.
inline size_t qHash(const CommandExecute& c, size_t seed = 0) {
    return qHash(BaseCommand(c), seed);
}
inline size_t qHash(const CommandCopy& c, size_t seed = 0) {
    return qHash(BaseCommand(c), seed);
}
inline size_t qHash(const CommandDelete& c, size_t seed = 0) {
    return qHash(BaseCommand(c), seed);
}
inline size_t qHash(const CommandMove& c, size_t seed = 0) {
    return qHash(BaseCommand(c), seed);
}
inline size_t qHash(const CommandMakeDir& c, size_t seed = 0) {
    return qHash(BaseCommand(c), seed);
}

}  // namespace vantrel
