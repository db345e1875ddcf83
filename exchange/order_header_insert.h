#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace repquib {

class SharedQuery;

// The insert of one order header, shared by every reception that stores orders under the number
// they were sent with (the update file of the central office, the remote server's orders). The
// statement names no columns: its 59 named parameters follow the column order of CAPPED.
QString orderHeaderInsertStatement();
// The parameter names of that statement, in order ("Pedido" first, the others in capitals).
const QStringList &orderHeaderInsertParameters();

// Closes the query and gives it the order header insert, ready for binding by parameter name.
void PreparaInsercaoCapPed(SharedQuery &QCapPed);

// Prepares the order header insert on the query, binds every parameter from the row by its name
// (case is ignored; a parameter the row lacks, OBSERVACAONOTA and SEL for instance, is stored as
// an empty column) and runs it. A text longer than its column is refused before anything runs.
// Throws DbError.
void insertOrderHeaderRow(SharedQuery &QCapPed, const QVariantMap &row);

} // namespace repquib
