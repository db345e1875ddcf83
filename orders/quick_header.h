#pragma once

#include <QDate>
#include <QString>

namespace repquib {

class TDMTab;

// The header a quick header proposes for a new order of a manufacturer, for the client
// on which TDMTab.QCli stands.
struct QuickHeaderProposal {
    bool manufacturerFound = false;
    QString LR;                // the manufacturer's name
    QString parEmp;            // its switch string
    int pedSeq = 0;            // its next Nr Bloco (PEDSEQ + 1)
    QString DataPedido;
    QString CodigoVendedor;    // the client's sales person, "0" when unknown
    QString LV;
    bool deliveryAsDate = false; // manufacturer flag 22: the date field is used
    QString DataEntrega;
    QString DataEntregaD;
    QString Comprador;         // the client's contact
};

// Reads what a quick header proposes (adding the manufacturer's switch row when it has
// none). Throws DbError.
QuickHeaderProposal proposeQuickHeader(TDMTab &dm, int codRep, const QDate &today);

// The field a quick header leaves the focus in, by the manufacturer's settings and
// what the header holds: "Colecao", "CondicaoPagamento", "Referencia", or empty to
// keep it where the settings for the delivery forecast put it.
QString quickHeaderFocus(const QString &parEmp, const QString &colecao, const QString &condicaoPagamento,
                         const QString &referencia);

} // namespace repquib
