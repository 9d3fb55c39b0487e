#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace vantrel {

/// Identifies one input form: the fields of the form register their checks with its key, and
/// validate() runs them all. A check lives as long as the object that registered it.
class FormKey {
public:
    /// Adds a check that holds while owner lives; it returns whether its field is valid.
    void addValidator(QObject* owner, std::function<bool()> check);
    /// Whether every registered check passes (all are run, so every field shows its message).
    [[nodiscard]] bool validate();

private:
    struct Entry {
        QPointer<QObject> owner;
        std::function<bool()> check;
    };
    std::vector<Entry> m_entries;
};

}  // namespace vantrel
