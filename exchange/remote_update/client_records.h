#pragma once

#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_record_kind.h"

#include <memory>

namespace repquib {

class ClientReplacement;
struct SalesPersonFile;

// The client record "001": the columns of CLIENTE it carries, in file order, with their
// placeholders and what the reader does with a field that does not convert (a code or a date
// that cannot be read drops the client).
const UpdateRecordKind &clientRecordKind();

// The memo runs that follow a client's "001" line, in the order the reader takes them, each
// with its column of CLIENTE (empty for the runs this system's table has no column for).
struct ClientMemoRun {
    QByteArray code;
    const char *column;
};
const std::vector<ClientMemoRun> &clientMemoRuns();

// Writes the clients of the file's sales person (every client with "Quero enviar todos os
// clientes"), deactivated and potential clients never: per client its "001" line and then
// its runs "LCO", "LRE" and "LOB". Throws DbError.
void GravaClientesTexto(SalesPersonFile &file);

// Imports one "001" line with the memo runs that follow it: the local client of the same code,
// and the first other one with the same valid CNPJ or CPF (never for an all-zero or blank
// one), are replaced by the received client. A record whose code or date cannot be read, or
// whose text does not fit its column, is left out with its runs and reported, before anything
// is deleted. A memo column without a run stays empty.
class ClientRecordImporter : public UpdateRecordImporter {
public:
    ClientRecordImporter();
    ~ClientRecordImporter() override;
    void startFile() override;
    bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) override;

private:
    // The local clients of the file being imported, read at its first client.
    std::unique_ptr<ClientReplacement> m_clients;
};

// Memo-run lines found where no record of theirs precedes them: left out and reported.
class StrayMemoLineImporter : public UpdateRecordImporter {
public:
    bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) override;
};

// The CNPJ or CPF as the import stores it: the blank masks become their all-zero forms.
QString receivedClientTaxNumber(const QString &field);
// Whether a received CNPJ or CPF may remove another local client carrying it: only a valid
// number that is not all zeros and does not begin with two blanks.
bool receivedTaxNumberReplacesOthers(const QString &taxNumber);

} // namespace repquib
