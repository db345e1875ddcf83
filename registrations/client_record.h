#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace repquib {

class RegistrationStore;
class TDMTab;

// The client row of CLIENTE and the rows that hang off its code. Values travel as
// column -> value maps keyed by the column names in capitals (CODIGO, NOME...).
class ClientRecord {
public:
    explicit ClientRecord(TDMTab &dm);

    // The client of a code, with QCli left on its row; nothing when no client has it.
    // A null text column reads as ".." (an empty text for the masked columns), a null
    // number as 0 and a null registration date as today, so clients written by
    // imports and by other computers still open.
    std::optional<QVariantMap> load(int code);
    // The same row as stored, a null column as a null.
    std::optional<QVariantMap> read(int code);
    // A row as read with its nulls read as load() reads them.
    static QVariantMap withoutNulls(QVariantMap row);

    // The fill-ins before a save: ".." for the empty text fields and memos that store
    // it, 0 for the empty code fields; the masked fields, the house numbers, the
    // complements and SUFRAMA stay as typed.
    static void fillEmpty(QVariantMap &values);

    // Inserts the client under the next free code (storeAsNewClients) and returns that code.
    // The code is read and written in one transaction, and a code that another computer wrote
    // meanwhile is not overwritten. SELECIONADO and TIPPED are written as 0.
    int insert(QVariantMap values);

    // Updates every column but CODIGO and TIPPED of a client and resets SELECIONADO;
    // false when no row has that code.
    bool update(int code, QVariantMap values);

    // True when at least one order header names the client.
    bool hasOrders(int code);

    // Deletes the client of a code with its rows in every table keyed by a client's code (its
    // bank and trade references, partners, financial record, electronic-invoice settings,
    // remarks, manufacturer numbers, contacts, commission shares, and its segments and tax
    // rates, kept in the other database), in one transaction over both databases. Its orders
    // stay with what was posted on them (invoices, commissions, instalments), under a code no
    // new client is given. False when no client had the code. Throws DbError, the client then
    // kept whole.
    bool remove(int code);

    // The code of a client whose CGC is the text, 0 when none.
    int codeWithCgc(const QString &cgc);

private:
    TDMTab &m_dm;
};

// Text columns whose empty field is stored as "..".
bool storesDotsWhenEmpty(const QString &column);

// Makes a store of the clients table insert new clients: each under the code after every code
// that a client or a row keyed by a client holds in either database (highestClientCode), marked
// as this computer's own, in the insert's transaction. Its writeRow, when set, still writes the
// row.
void storeAsNewClients(RegistrationStore &store, TDMTab &dm);

} // namespace repquib
