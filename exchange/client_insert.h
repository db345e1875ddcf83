#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace repquib {

class SharedQuery;

// The insert of one client row, shared by every reception that stores clients sent from
// elsewhere (the update file of the central office, the remote server's clients). The statement
// names no columns: its 59 named parameters follow the column order of CLIENTE.
QString clientInsertStatement();
// The parameter names of that statement, in order, spelt as the statement spells them.
const QStringList &clientInsertParameters();

// Closes the query and gives it the client insert, ready for binding by parameter name.
void PreparaInsercaoCliente(SharedQuery &QCli);

// Prepares the client insert on the query, binds every parameter from the row by its name (case
// is ignored; a parameter the row lacks is stored as an empty column) and runs it. A text longer
// than its column is refused before anything runs. Throws DbError.
void insertClientRow(SharedQuery &QCli, const QVariantMap &row);

} // namespace repquib
