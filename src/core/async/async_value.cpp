/*
 * Gives display text for a held exception: empty for none, what() for std::exception, else a fixed
 * phrase.
 */
#include "core/async/async_value.h"

namespace vantrel {

QString describeException(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace vantrel
