#pragma once

#include "exchange/remote_update/update_record_kind.h"

#include <QVariant>

#include <vector>

namespace repquib {

struct SalesPersonFile;

// The client record "001": the columns of CLIENTE it carries, in file order, with their
// placeholders.
const UpdateRecordKind &clientRecordKind();

// The memo runs that follow a client's "001" line, in the order the reader takes them, each
// with its column of CLIENTE (empty for the runs this system's table has no column for).
struct ClientMemoRun {
    QByteArray code;
    const char *column;
};
const std::vector<ClientMemoRun> &clientMemoRuns();

// Writes the clients of the file's sales person (every client with "Quero enviar todos os
// clientes"), deactivated and potential clients not, and after them the client of every order
// the file carries that is not among them yet, whoever's client it is and whatever its
// situation: each client once, its "001" line and then its runs "LCO", "LRE" and "LOB".
// Throws DbError.
void GravaClientesTexto(SalesPersonFile &file);

// The client record laid onto CLIENTE.
const UpdateRecordShape &clientRecordShape();
// A "001" line read into its CLIENTE row as the import stores it: the CNPJ or CPF with the blank
// masks as their all-zero forms, Selecionado 0 and the memo columns empty until their runs fill
// them.
UpdateRecordReading readClientRow(QByteArrayView line, UpdateTexts texts = UpdateTexts::Strings);
// The place among the columns of CLIENTE of the memo a run fills; -1 for a run this table keeps
// no column for ("LRS", "LRB").
int clientMemoPlace(const ClientMemoRun &run);
// The places of the code and of the CNPJ or CPF in that row.
std::size_t clientCodePlace();
std::size_t clientTaxNumberPlace();

// The CNPJ or CPF as the import stores it: the blank masks become their all-zero forms.
QString receivedClientTaxNumber(const QString &field);

} // namespace repquib
