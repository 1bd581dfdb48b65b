/*
 * Reads the process's soft limit on open descriptors and, at start, raises it, reporting the
 * outcome as a log line or as a plain number.
 */
#include "DescriptorLimit.h"

#include <sys/resource.h>

QString RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return QStringLiteral("limite de descritores desconhecido.");
    const rlim_t before = limit.rlim_cur;
    if (limit.rlim_cur != limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        // If raising fails, the old soft limit is put back, so the report below says the limit
        // stayed as it was.
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            limit.rlim_cur = before;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return QStringLiteral("limite de descritores: sem limite.");
    // Equal to before means unchanged: either it was already at the hard limit or the raise was
    // refused.
    if (limit.rlim_cur == before)
        return QStringLiteral("limite de descritores: %1.").arg(qulonglong(limit.rlim_cur));
    return QStringLiteral("limite de descritores elevado de %1 para %2.")
        .arg(qulonglong(before))
        .arg(qulonglong(limit.rlim_cur));
}

long DescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return long(limit.rlim_cur);
}
