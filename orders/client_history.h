#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace repquib {

class TDMTab;

// One earlier order of the client with the same manufacturer (a row of TCapPed).
struct HistoryOrder {
    int pedido = 0;
    QString condicaoPagamento;
    QDate dataPedido;
    QString dataEntrega;
    QString desMul;
    QString observacao;
    QString transp;      // carrier name; empty when the carrier no longer exists
    QVariant codTra;     // carrier code; null when the carrier no longer exists
    QString frete;       // freight type (3 characters); empty without carrier
};

// What a take-over writes into the current order of a text of an earlier one: an empty text (the
// freight of an earlier order whose carrier is not registered) or a mark of an empty text ("." or
// "..") as the order header's own mark, so that the field shows it empty and a text typed into it
// later is stored alone; any other text as it was.
QString takenOverText(const QString &stored);

// The client history of the order window and its take-overs into the current order.
// Failures throw DbError.
class ClientHistory {
public:
    explicit ClientHistory(TDMTab &dm) : m_dm(dm) {}

    // The client's orders with the manufacturer from the last 60 months before
    // `today`, by number, without the current order.
    QList<HistoryOrder> earlierOrders(int pedido, int codCli, int codRep, const QDate &today);

    // Each take-over writes the current order at once; false when it is not stored.
    bool takeOverPaymentCondition(int pedido, const QString &condicaoPagamento);
    bool takeOverRemark(int pedido, const QString &observacao);
    // The carrier code field's text: 0 when it is not a whole number.
    bool takeOverCarrier(int pedido, const QString &codTra, const QString &frete);

private:
    TDMTab &m_dm;
};

} // namespace repquib
