#include "app/platform/process_start.h"

#include <QByteArray>

#include <clocale>

namespace process_start {

void beforeQt()
{
#ifdef Q_OS_WIN
    // Read once, at the first match: it must be set before any pattern runs.
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArray("0"));
#endif
}

void afterQtStarted()
{
#ifndef Q_OS_WIN
    std::setlocale(LC_MESSAGES, "C");
#endif
}

} // namespace process_start
