#pragma once

#include <QString>

namespace repquib {

// The header of an order as the header screen holds it: the texts of its fields.
struct OrderHeaderFields {
    QString Pedido;           // order number
    QString PedidoRep;        // Nr Bloco
    QString CodigoFornecedor; // manufacturer (hidden field)
    QString CodigoVendedor;   // sales person
    QString DataPedido;       // dd/mm/yyyy
    QString DataEntrega;      // delivery forecast, free text
    QString DataEntregaD;     // delivery forecast as a date (manufacturer flag 22)
    QString Comprador;
    QString CondicaoPagamento;
    QString Colecao;
    QString Referencia;
    QString OrdCom;
    QString ValTotPed;        // order total typed in the header
    QString ObsPed;           // remark (final screen)
};

// A whole number typed in a field; nothing else (blanks, signs, letters) is one.
bool readInteger(const QString &text, int &value);

// An amount typed with "." thousands separators and a decimal comma; a text that does
// not convert counts as 0.
double readAmount(const QString &text);

// What an order's header stores for a text left empty.
inline const QString kEmptyHeaderText = QStringLiteral(".");

// The blank text of the masked delivery date field.
inline const QString kBlankDateText = QStringLiteral("  /  /    ");

} // namespace repquib
