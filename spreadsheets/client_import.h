#pragma once

#include "spreadsheets/client_line.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/sheet_import_run.h"

#include <QDate>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

class FbConnection;
class NumberedInsert;
class TDMTab;

// The column map of the client import (IMPCLIEXC): the 36 client fields, "." for a field
// without a usable column.
SpreadsheetColumnMap clientColumnMap(TDMTab &dm);

// Before a run: a billing or delivery entry without a column takes the column of the
// client's own entry (entries 16 to 24, then 25 to 33). An entry holding 0 keeps it.
// A pair that cannot be written is left as it is.
void completeClientMap(SpreadsheetColumnMap &map);

// The 36 fields of a grid row through the map.
ClientCells readClientCells(const SpreadsheetColumnMap &map, const SpreadsheetGrid &grid, int row);

// The lines that list a client's texts longer than their CLIENTE columns (the words of the
// product import: "TEM MAIS DE n CARACTERES"), naming the sheet line and column.
QStringList clientTooLongLines(const ImportedClient &client, const SpreadsheetColumnMap &map, int sheetLine);

// The clients of the main database as the import looks them up and stores them.
class ClientImportStore {
public:
    explicit ClientImportStore(TDMTab &dm);
    ~ClientImportStore();

    // The code of a registered client with the line's document or, when byDocumentOnly is
    // false and the document is a zero one, with the line's name; 0 when there is none.
    int existingClient(const ImportedClient &client, bool byDocumentOnly);
    // Without the document, the registered client whose name the line's is only through the code
    // page (a sheet written in Windows-1252 carries "?" for each character it lacks, and a client
    // an update file brought holds the name so): its code and name as held; 0 when there is none.
    std::pair<int, QString> clientThroughCodePage(const ImportedClient &client);
    // Stores a new active client, marked as this computer's own, inside the transaction the
    // caller holds on connection(), and returns its code: the code after every code a client or
    // a row keyed by a client holds in either database (highestClientCode), read with the first
    // client of the run, then the next one each time (a code another writer took meanwhile is
    // passed over). Throws DbError when the database refuses it; the caller's rollback then
    // keeps nothing.
    int insertClientWithin(const ImportedClient &client, const QDate &registered);
    FbConnection &connection();

private:
    TDMTab &m_dm;
    std::unique_ptr<NumberedInsert> m_insert;
    std::optional<std::vector<std::pair<int, QString>>> m_names; // every client's code and name, read once
};

// The line step of the client import: a line whose document is refused is listed, a
// client already registered is skipped and counted (one found only through the code page is
// listed too, with the client it was taken for), one with a text longer than its
// column is listed, a new one is stored; a client the
// database refuses is listed with the reason and the run goes on.
class ClientSheetImport : public SheetLineImport {
public:
    ClientSheetImport(TDMTab &dm, const SpreadsheetGrid &grid, bool byDocumentOnly,
                      QDate registered = QDate::currentDate());
    ~ClientSheetImport() override;

    void prepare() override;
    int rowCount() const override;
    QString firstField(int row) const override;
    QStringList importLine(int row, const std::function<void(const QString &)> &caption) override;
    QStringList closingLines() const override;

    int stored() const { return m_stored; }
    int skipped() const { return m_skipped; }

private:
    std::unique_ptr<SpreadsheetColumnMap> m_map;
    ClientImportStore m_store;
    const SpreadsheetGrid &m_grid;
    bool m_byDocumentOnly;
    QDate m_registered;
    int m_stored = 0;
    int m_skipped = 0;
};

// The closing line of the list: how many lines were left out as clients already registered.
QString clientsAlreadyRegisteredLine(int count);
// The line of a sheet line left out as a client registered under the name the code page makes of
// the line's, or of which the line's is what the code page made.
QString clientHeldThroughCodePageLine(int sheetLine, int code, const QString &name);
// The line of a client the database refused to store.
QString clientNotStoredLine(int sheetLine, const QString &document, const QString &reason);

} // namespace repquib
