/*
 * Returns the build's version string, or "unknown" when the build defines none.
 */
#include "features/installation/domain/report/run_report.h"

#ifndef VANTREL_VERSION
#define VANTREL_VERSION "unknown"
#endif

namespace vantrel {

QString vantrelVersion() {
    return QStringLiteral(VANTREL_VERSION);
}

}  // namespace vantrel
