/*
 * Ties each field check to its owner's lifetime and runs every live check.
 */
#include "core/forms/form_key.h"

#include <algorithm>

namespace vantrel {

void FormKey::addValidator(QObject* owner, std::function<bool()> check) {
    m_entries.push_back(Entry{owner, std::move(check)});
}

bool FormKey::validate() {
    // Checks whose owner is gone are dropped first.
    std::erase_if(m_entries, [](const Entry& e) { return e.owner.isNull(); });
    bool valid = true;
    // check() comes before &&, so an earlier failure does not skip the remaining checks.
    for (const Entry& e : m_entries) valid = e.check() && valid;
    return valid;
}

}  // namespace vantrel
