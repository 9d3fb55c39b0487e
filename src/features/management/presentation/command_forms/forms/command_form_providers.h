#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "core/providers/provider_container.h"
#include "features/management/presentation/command_forms/fields/file_command_field.h"
#include "features/management/presentation/command_forms/fields/switch_command_field.h"
#include "features/management/presentation/command_forms/forms/command_form.h"

namespace vantrel {

/// One field of a command form, as its form's providers make it: key names it, and factory
/// gives the factory of the field's provider from that provider's name and lifetime (a field
/// may keep a part of its own in a further provider, named after it).
template <typename Field>
struct FormFieldSpec {
    using Factory = typename Provider<std::shared_ptr<Field>>::Factory;
    QString key;
    std::function<Factory(const QString& name, Lifetime lifetime)> factory;
};

/// A field that make alone builds.
template <typename Field>
[[nodiscard]] FormFieldSpec<Field> formField(QString key,
                                             typename FormFieldSpec<Field>::Factory make) {
    return {std::move(key), [make = std::move(make)](const QString&, Lifetime) { return make; }};
}

/// A required path field with key, picking through the file dialogs. Its text lives in a
/// provider of its own, so what was typed outlives the field being made again (in another
/// language, say).
[[nodiscard]] FormFieldSpec<FileCommandField> pathField(const QString& key);

/// The "--if-failed continue" switch every form ends with, off at first.
[[nodiscard]] FormFieldSpec<SwitchCommandField> ifFailedField();

/// The factory of a command form's provider. The form's key and each field are providers of
/// their own, named after name and living by partsLifetime (kept parts outlive the form, so a
/// form made again shows what was typed); make builds the form from ref, the key and the
/// fields, in the order given.
template <typename Form, typename Make, typename... Fields>
[[nodiscard]] typename Provider<std::shared_ptr<Form>>::Factory commandFormFactory(
    const QString& name, Lifetime partsLifetime, Make make, FormFieldSpec<Fields>... fields) {
    auto key = std::make_shared<const Provider<std::shared_ptr<FormKey>>>(
        name + QStringLiteral(" key"), partsLifetime,
        [](Ref&) { return std::make_shared<FormKey>(); });
    auto part = [&name, partsLifetime](const auto& field) {
        using FieldType = typename std::decay_t<decltype(field)>::Factory::result_type;
        const QString partName = name + QLatin1Char(' ') + field.key;
        return std::make_shared<const Provider<FieldType>>(partName, partsLifetime,
                                                           field.factory(partName, partsLifetime));
    };
    auto parts = std::make_tuple(part(fields)...);
    return [key = std::move(key), parts = std::move(parts), make = std::move(make)](Ref& ref) {
        return std::apply(
            [&](const auto&... field) { return make(ref, ref.watch(*key), ref.watch(*field)...); },
            parts);
    };
}

/// The factory of a form of required paths (copy, move, delete, make directory): its parts are
/// kept, and the form is Form(keyword, key, fields..., the ifFailedField() switch).
template <typename Form, typename... Fields>
[[nodiscard]] typename Provider<std::shared_ptr<Form>>::Factory pathCommandFormFactory(
    const QString& keyword, FormFieldSpec<Fields>... fields) {
    return commandFormFactory<Form>(
        keyword + QStringLiteral(" form"), Lifetime::kept,
        [keyword](Ref&, std::shared_ptr<FormKey> key, auto... field) {
            return std::make_shared<Form>(keyword, std::move(key), std::move(field)...);
        },
        std::move(fields)..., ifFailedField());
}

}  // namespace vantrel
