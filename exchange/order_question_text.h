#pragma once

#include <QString>

namespace repquib {

// An order as a question about another order of its number names it: "PEDIDO 80, DO CLIENTE 9 -
// LOJA AZUL, DE 1.580,00"; an order not stored yet (pedido 0) without its number. `client` is the
// client as named ("9 - LOJA AZUL").
QString orderQuestionText(int pedido, const QString &client, double value);

} // namespace repquib
