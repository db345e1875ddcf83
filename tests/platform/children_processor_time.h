#pragma once

#include <QtGlobal>

#include <sys/resource.h>

namespace repquib::testing {

// The processor time the ended children of this process took, in milliseconds.
inline qint64 childrenProcessorMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

} // namespace repquib::testing
