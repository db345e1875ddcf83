#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace repquib {

class TDMTab;

// The header columns an order window writes, read from its fields.
struct OrderHeaderValues {
    int pedido = 0;
    int codigoVendedor = 0;
    int codigoCliente = 0;
    int codigoFornecedor = 0;
    QDate dataPedido;
    QString dataEntrega;
    QString comprador;
    QString condicaoPagamento;
    QString colecao;
    QString referencia;
    QString ordCom;
    int pedSeqRep = 0;       // Nr Bloco (updates only: a new header takes the next one)
    double valorPedido = 0;  // the total typed in the header (new headers only)
    QString observacao;      // the remark (new headers only)
    // Columns of a stored header whose fields the user left as they were opened, each with the
    // value read (a null included): an update writes and compares these as read.
    QVariantMap kept;
};

// Writes order headers (CAPPED).
class OrderHeaderStore {
public:
    explicit OrderHeaderStore(TDMTab &dm) : m_dm(dm) {}

    // Stores a new header under its reserved number with the manufacturer's next Nr
    // Bloco. The manufacturer's counter (REPRES.PEDSEQ, master data) advances in the same
    // transaction over both databases as the header is stored: a failed insert neither uses
    // up a Nr Bloco nor lets two headers share one. Returns the Nr Bloco. Throws DbError.
    int insert(const OrderHeaderValues &values);

    // The header columns an update rewrites; the rest (totals written by the items, the Nr
    // Bloco counter) is left alone.
    static const QStringList &updatedColumns();

    // Rewrites the header columns of a stored order. False when the order is not stored.
    // Throws DbError.
    bool update(const OrderHeaderValues &values);
    // Whether the stored header holds other values in those columns than the ones given
    // (false when the order is not stored). Throws DbError.
    bool differs(const OrderHeaderValues &values);

    // The manufacturer's standard remark when its new orders start with it (OBSPED 1);
    // no value otherwise. Throws DbError.
    bool manufacturerRemark(int codRep, QString &remark);

    // The discount in value on the whole order ("Desc.em valor" of the final screen), stored as
    // its field is left. Another value than the one stored leaves an order with items waiting for
    // its calculation (orders/uncalculated_order.h), in the same transaction. Throws DbError.
    void storeOrderValueDiscount(int pedido, double value);

    static constexpr int kAttempts = 25;

private:
    int nextNrBloco(int codRep);

    TDMTab &m_dm;
};

} // namespace repquib
