#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace repquib::testing {

// Large .xlsx books made at test time (and by the benchmarks), their formulas' results kept as a
// program that calculates keeps them, so that the reader reads them whole.

// A line for each client: A its name ("cliente 17", in the shared strings), B =A, C =A&"-x",
// D =UPPER(A), E =B&C (each with its text result, t="str"). The first line is the first client's.
QByteArray textFormulasBook(int rows);
// The text results of textFormulasBook()'s line (from 1), A to E.
QStringList textFormulasLine(int row);

// `cells` distinct texts of 60 characters in the shared strings, `columns` to a line.
QByteArray longTextsBook(int cells, int columns);
// The text of that book's cell (from 0).
QString longText(long long cell);

// One line: A a name, B a formula that joins A to itself `joins` times, with its result.
QByteArray joinsBook(int joins);

} // namespace repquib::testing
