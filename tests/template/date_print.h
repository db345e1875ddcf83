#pragma once

#include <QDate>
#include <QString>

#include <ostream>

// Dates in failure messages as dd/MM/yyyy.
inline void PrintTo(const QDate &date, std::ostream *out)
{
    *out << date.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}
