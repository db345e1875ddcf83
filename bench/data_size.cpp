/*
 * Reads the environment once, on the first call, and lets that one answer choose between full and
 * smoke-run sizes for the whole process.
 */
#include "bench/data_size.h"

#include <QByteArray>
#include <QtGlobal>

namespace repquib::bench {

bool smallData()
{
    static const bool small = [] {
        const QByteArray value = qgetenv("REPQUIB_BENCH_SMALL");
        return !value.isEmpty() && value != "0";
    }();
    return small;
}

int dataSize(int full, int small)
{
    return smallData() ? small : full;
}

int iterations(int full)
{
    return smallData() ? 1 : full;
}

} // namespace repquib::bench
