#pragma once

#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace repquib {

class SharedQuery;
class TDMTab;

// The client's detail registers: three lists of numbered rows (banks, commercial
// references, partners) and two records of at most one row (the commercial file and
// the electronic-invoice settings). Every row is written under the client code given,
// which the window takes from the client it has loaded. Values travel as column ->
// value maps keyed by the columns in capitals.
class ClientDetails {
public:
    enum class Lista { Bancos, RefCom, Socios };
    enum class Ficha { Complemento, NotaFiscal };

    explicit ClientDetails(TDMTab &dm);

    // The list's shared query (the grid shows it).
    SharedQuery &query(Lista list) const;
    SharedQuery &query(Ficha record) const;
    static QString table(Lista list);
    static QString table(Ficha record);

    // Reopens a list on the client's rows in SEQ order, on its last row.
    void openList(Lista list, int client);
    // Saves a row of a list: seq 0 inserts it under the client's highest SEQ + 1, read
    // and written in one transaction (the key refuses a number another computer took
    // meanwhile, and the next one is tried); another seq updates that row. Returns the
    // row's SEQ, 0 when the row to update is gone. Throws DbError.
    int saveRow(Lista list, int client, int seq, QVariantMap values);
    // Deletes one row; false when there was none.
    bool removeRow(Lista list, int client, int seq);

    // Reopens a record's query on the client; the row when it has one.
    std::optional<QVariantMap> openRecord(Ficha record, int client);
    enum class RecordSave { Inserted, Updated, AlreadyIncluded };
    // Saves the client's record: inserted when known is false and the client has none,
    // AlreadyIncluded (nothing written) when one was inserted since it was loaded,
    // updated when known. Throws DbError.
    RecordSave saveRecord(Ficha record, int client, bool known, QVariantMap values);
    bool removeRecord(Ficha record, int client);

    static constexpr int kInsertAttempts = 5;

private:
    TDMTab &m_dm;
};

// The fill-ins of a list register before a save: ".." for its empty text fields.
void fillEmptyDetail(ClientDetails::Lista list, QVariantMap &values);

} // namespace repquib
