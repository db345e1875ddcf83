#pragma once

#include <QString>

namespace repquib::order_window_texts {

// Notices the order window shows from more than one place.
inline const QString kNaoCalculado = QStringLiteral("PEDIDO NÃO FOI CALCULADO");
inline const QString kGravarCapa = QStringLiteral("DEVE SER GRAVADO A CAPA DO PEDIDO");
inline const QString kRegistroInexiste = QStringLiteral("Registro Inexiste");
inline const QString kNoManufacturer = QStringLiteral("Reoresentada não estabelecida");

} // namespace repquib::order_window_texts
