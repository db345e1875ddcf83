#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

// How a grid column shows its values.
enum class ColumnFormat {
    Text,    // the value as stored, trimmed
    Money,   // "##,##0.00": 1.234,50
    Percent, // "##0.00": 12,50
};

QString formatValue(const QVariant &value, ColumnFormat format);

} // namespace repquib
