/*
 * Checks that FailureConverter turns each known ManagementFailure kind into the translator key and
 * arguments it expects, and gives no message for a null pointer or an unknown subclass.
 * FakeTranslator echoes the key and arguments as "key[arg|arg]", so an empty argument list shows
 * as "key[]".
 */
#include <gtest/gtest.h>

#include "features/management/presentation/failure_converter/failure_converter.h"

namespace vantrel {
namespace {

/// Shows a key and its arguments as "key[arg|arg]".
class FakeTranslator : public Translator {
public:
    QString tr(const QString& key, const QStringList& args) const override {
        return key + QLatin1Char('[') + args.join(QLatin1Char('|')) + QLatin1Char(']');
    }
    // The count is ignored, so plural keys come out in the same form as tr.
    QString plural(const QString& key, int, const QStringList& args) const override {
        return tr(key, args);
    }
};

class UnknownFailure : public ManagementFailure {};

TEST(FailureConverter, eachKindHasItsKeyAndArguments) {
    const FailureConverter converter(std::make_shared<FakeTranslator>());
    const struct {
        ManagementFailurePtr failure;
        std::optional<QString> message;
    } cases[] = {
        {std::make_shared<EntityAlreadyExistFailure>("Tools"), "entityAlreadyExists[Tools]"},
        {std::make_shared<EmptyFieldFailure>(), "emptyFieldFailure[]"},
        {std::make_shared<InvalidFieldFailure>(), "invalidField[]"},
        {std::make_shared<FileNotFoundManagementFailure>("scripts/a.vts"),
         "managementFailureFileNotFound[scripts/a.vts]"},
        {nullptr, std::nullopt},
        {std::make_shared<UnknownFailure>(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.value_or("nothing").toStdString());
        EXPECT_EQ(converter.convert(c.failure), c.message);
    }
}

}  // namespace
}  // namespace vantrel
