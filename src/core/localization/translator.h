#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/providers/provider_container.h"

namespace vantrel {

/// Looks texts up by translation key in the current language.
class Translator {
public:
    virtual ~Translator() = default;

    /// The text of key with each "{}" replaced, in order, by the next argument; a missing key
    /// gives the key itself.
    [[nodiscard]] virtual QString tr(const QString& key, const QStringList& args = {}) const = 0;
    /// The plural text of key for n ("zero", "one", "two", the language's rule, then "other").
    [[nodiscard]] virtual QString plural(const QString& key, int n,
                                         const QStringList& args = {}) const = 0;
};

/// The localisation service of the process, as a Translator.
extern const Provider<std::shared_ptr<Translator>> translatorProvider;

}  // namespace vantrel
