#pragma once

#include "data/schema.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace repquib {
class FbConnection;
class TDMTab;
} // namespace repquib

namespace repquib::testing {

struct DatabaseCatalogue;

// A column that holds a client's code, and what else makes a row of its table a client's.
struct ClientCodeColumn {
    Database database = Database::Main;
    FbConnection *connection = nullptr; // the data module's connection to it
    QString table;
    QString column;
    QVariantMap marks;
};

// Every column that holds a client's code in the three databases of the data module, read from
// the databases themselves (not from any list of the program's): the columns so named (CODCLI,
// CODIGOCLIENTE and their spellings) of every table but the clients' own, and the two whose names
// do not say it: a client's remark (CLIOBS.CODIGO) and a client's contact (CONTATOS.CODASS, with
// ASSOCIA 1; with 0 it is a manufacturer's).
std::vector<ClientCodeColumn> clientCodeColumns(TDMTab &dm);

// The same columns among the tables of one database's catalogue, reached through `connection`.
std::vector<ClientCodeColumn> clientCodeColumns(Database database, FbConnection &connection,
                                                const DatabaseCatalogue &catalogue);

// One row in every such table under the code, as a user's work leaves them: every column filled
// by its type (full-width accented upper-case texts, five-digit numbers that differ from one code
// to another), the columns naming an order naming `order`, whose header (the row of CAPPED) is an
// order taken here on `date`, typed by its total, and sent to the central office. No CLIENTE row
// is added.
void addClientCodeRows(TDMTab &dm, int code, int order, const QDate &date);

// The rows under the code in every such table of one database, each as its values but the code,
// sorted; the tables without any left out.
QMap<QString, QStringList> clientCodeRows(TDMTab &dm, Database database, int code);

} // namespace repquib::testing
