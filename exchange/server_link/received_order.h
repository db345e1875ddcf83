#pragma once

#include "exchange/server_link/phone_order_arithmetic.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace repquib {

class ServerRow;
class TDMTab;

// An order waiting on the server, from a row of VerSeTemPedido.
struct ServerOrder {
    int pedido = 0; // its number on the server
    QString cnpjCli;
    int codCli = 0; // the client's code on the server
    int codVen = 0;
    QDate datPed;
    QString ob1, ob2, forPag, conPag, tabela;
    double valTot = 0; // what it is worth without taxes, as the client agreed it
    double desVal = 0; // its discount: its items' or, when it is worth its items less that, its own
    double qtdTot = 0;

    // The fields the reception reads of an order row.
    static const QStringList &fields();
    // Throws ServerValueError for a value that cannot be used, a number not above zero among them.
    static ServerOrder read(const ServerRow &row);
};

// An item of a waiting order, from a row of BaixaCorpoPedido.
struct ServerItem {
    int fornecedor = 0, classe = 0, seqUsuario = 0, seq = 0;
    QString codPro, desPro;
    double quantidade = 0;
    double valUni = 0; // the unit price
    double valTot = 0; // its pieces at the price less its discount
    double desPer = 0; // its discount as a share of valBru
    double ipi = 0;    // the IPI rate
    double valBru = 0; // its pieces at the price
    double desVal = 0; // its discount, in value

    static const QStringList &fields();
    static ServerItem read(const ServerRow &row);
};

// Writes a received order into the local databases: a new local number, the header (CAPPED)
// and items (IMPPED) in this system's arithmetic (phone_order_arithmetic.h), with the figures this
// computer's switches give them, and the stock exit, all in one transaction on each database,
// committed together. An earlier copy of the same order (same server number, sales person and
// date, for the same local client) gives its stock back and goes first, in the same transactions,
// so the stock moves once whatever happens. A failure (DbError) leaves both databases as they were.
class ReceivedOrderWrite {
public:
    explicit ReceivedOrderWrite(TDMTab &dm) : m_dm(dm) {}

    // Returns the new local number. clientCode and buyer are the local client's code and contact.
    // An order that check() refuses is not stored at all (ServerValueError).
    int store(const ServerOrder &order, const std::vector<ServerItem> &items, int clientCode, const QString &buyer);

    // Refuses (ServerValueError saying why) an order without items, or whose items' pieces do
    // not add up to its total (QTDTOT): the server may not have written them all yet; one
    // with an item whose product this computer does not have, which would go in without its
    // stock exit, whose quantity is not above zero or lies outside what an order holds (0,001
    // to 1.000.000), whose unit price or discount (DESVAL) is below zero, or whose value lies
    // farther from its quantity times its price less its discount than its rounding to the cent
    // explains (half a cent); one whose value
    // (VALTOT) or discount (DESVAL) is below zero, or whose value is not, to the cent, what its
    // items' values add up to, or that less its own discount; and one whose items, kept in this
    // system's arithmetic by the switches of the order's manufacturer, do not make that value
    // without taxes to the cent: what the phone agreed with the client is what the order keeps,
    // or the order is not taken. Returns the order as it is kept. Throws DbError when the products
    // or the switches cannot be read.
    KeptPhoneOrder check(const ServerOrder &order, const std::vector<ServerItem> &items);

    // The earlier copy of the order for the client of that code; 0 when there is none.
    int earlierCopy(const ServerOrder &order, int clientCode);
    // Why the earlier copy cannot give way (invoiced or loaded), naming it; empty when it can,
    // or when there is none.
    QString earlierCopyRefusal(const ServerOrder &order, int clientCode);

    // The CAPPED and IMPPED rows of a received order kept so.
    static QVariantMap headerRow(const ServerOrder &order, const KeptPhoneOrder &kept, int pedido, int clientCode,
                                 const QString &buyer);
    static QVariantMap itemRow(const ServerItem &item, const StoredItemValues &kept, const RecalculatedItem &line,
                               int pedido);

private:
    TDMTab &m_dm;
};

} // namespace repquib
