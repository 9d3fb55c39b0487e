#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/data/entities/commands/base_command.h"
#include "core/domain/usecases/normalize_path_usecase.h"
#include "features/management/domain/command_parser/option_parser.h"
#include "features/management/domain/use_cases/get_editing_program_id_usecase.h"
#include "features/management/domain/use_cases/normalize_file_system_entity_usecase.h"

namespace vantrel {

/// The options more than one kind of command takes, written once.
namespace command_options {
inline const OptionDefinition path{QStringLiteral("path"), QLatin1Char('p')};
inline const OptionDefinition source{QStringLiteral("source"), QLatin1Char('s')};
inline const OptionDefinition destination{QStringLiteral("destination"), QLatin1Char('d')};
/// What a failure of the command does to its program: "stop" (the default) or "continue".
/// Every kind takes it.
inline const OptionDefinition ifFailed{QStringLiteral("if-failed"), QLatin1Char('i')};
}  // namespace command_options

/// The services every command parser builds its records with.
struct CommandParserServices {
    std::shared_ptr<GetEditingProgramIdUsecase> getEditingProgramId;
    std::shared_ptr<NormalizeFileSystemEntityUsecase> normalizeFileSystemEntity;
    std::shared_ptr<NormalizePathUsecase> normalizePath;
};

/// Builds one kind of command from the tokens of one command line (keyword included).
/// Throws ScriptParseError for an unknown option, an option without a value, a missing
/// required option or a NUL character in any token.
class CommandParserBase {
public:
    explicit CommandParserBase(CommandParserServices services) : m_services(std::move(services)) {}
    virtual ~CommandParserBase() = default;

    /// The command as a value of any kind.
    [[nodiscard]] virtual BaseCommand parseCommand(
        const QStringList& tokens, const std::optional<QString>& initialId) const = 0;

protected:
    /// initialId, or the empty text.
    [[nodiscard]] static QString idOf(const std::optional<QString>& initialId) {
        return initialId.value_or(QString());
    }
    /// Throws ScriptParseError when a token holds a NUL character, which no path or argument
    /// can hold: the system would cut the text there.
    static void refuseNulCharacters(const QStringList& tokens);
    /// The program the command belongs to: the editing identity at this moment.
    [[nodiscard]] QString programId() const;
    [[nodiscard]] QString normalized(const QString& path) const;
    /// normalized(path) as a file or a directory, by what exists now.
    [[nodiscard]] FileSystemEntity normalizedAndClassified(const QString& path) const;
    /// The option's value; throws ScriptParseError when it was not given.
    [[nodiscard]] static QString requiredValue(const ParsedOptions& options,
                                               const OptionDefinition& definition);
    /// Whether "--if-failed" asks for the program to go on after a failure ("continue");
    /// false when it is left out or "stop". Throws ScriptParseError for any other value.
    [[nodiscard]] static bool continuesOnFailure(const ParsedOptions& options);
    /// command with the mark that "--if-failed" gives.
    template <typename T>
    [[nodiscard]] static T marked(T command, const ParsedOptions& options) {
        command.setContinuesOnFailure(continuesOnFailure(options));
        return command;
    }

private:
    CommandParserServices m_services;
};

/// A command parser that yields records of type T.
template <typename T>
class CommandParser : public CommandParserBase {
public:
    using CommandParserBase::CommandParserBase;

    [[nodiscard]] virtual T parse(const QStringList& tokens,
                                  const std::optional<QString>& initialId = {}) const = 0;

    [[nodiscard]] BaseCommand parseCommand(const QStringList& tokens,
                                           const std::optional<QString>& initialId) const final {
        refuseNulCharacters(tokens);
        return parse(tokens, initialId);
    }
};

}  // namespace vantrel
