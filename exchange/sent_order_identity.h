#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace repquib {

class FbConnection;
struct CentralOrderRows;

// Whether an order of the central office is an order of this computer as the central office holds
// it. Every computer that takes orders for a sales person numbers them from 1, so the sender's
// number and sales person only say which orders may be it (the phone's orders carry the server's
// number there); it is that order when the central office's is of the same manufacturer, of the
// same client as a person (the client's code, which the central office keeps for the clients it
// sent here; for a client registered here, which may stand under another code there, its CNPJ or
// CPF when it has one that tells one client apart) and of the same item lines, each product in its
// colour as many times as here. The central office may change the day, the pieces and the prices:
// the order stays one.
// Reads in the transaction the caller holds. Throws DbError.
class SentOrderIdentity {
public:
    explicit SentOrderIdentity(FbConnection &main);

    bool same(int pedido, int client, int manufacturer, int centralClient, const QString &centralClientTaxNumber,
              int centralManufacturer, const CentralOrderRows &central);

private:
    using Lines = std::map<std::pair<QString, QString>, int>; // (product, colour) -> lines
    Lines linesHere(int pedido);
    QString taxNumberHere(int client);

    FbConnection &m_main;
    QSet<int> m_madeHere;
    QHash<int, Lines> m_lines;
    QHash<int, QString> m_taxNumbers;
};

} // namespace repquib
