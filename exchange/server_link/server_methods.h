#pragma once

#include "exchange/server_link/fd_json_datasets.h"

#include <QString>

#include <optional>

namespace repquib {

class RestConnection;

// The remote application server's methods that this system calls, one operation each, named as
// the method and taking its in-parameters in the server's order. A data-set method returns the
// list the server sent, or nothing when it sent null. Every operation blocks until the reply
// came and throws RestError when the call failed or its reply is not a list of data sets.
class TServerMethods1Client {
public:
    explicit TServerMethods1Client(RestConnection &connection) : m_connection(connection) {}

    using DataSets = std::optional<TFDJSONDataSets>;

    // Receiving phone clients and orders.
    DataSets PegaClienteNovosDoAmazon();
    DataSets ExclueClienteRecebidoDoCelular(const QString &CNPJ);
    DataSets VerSeTemPedido();
    DataSets BaixaCorpoPedido(const QString &Pedido);
    DataSets ExcluePedidoRecebido(const QString &Pedido);

    // Pulling orders of a period.
    DataSets LerPedidoPer(const QString &CodigoVendedor, const QString &DataInicial);
    DataSets MontaCorpoHis(const QString &Pedido);
    DataSets LerPerMul(const QString &Pedido);
    DataSets LerPermulFin(const QString &Pedido);

    // Pulling master data and clients.
    DataSets ListarClientes(const QString &CodVen, const QString &Cidade);
    DataSets PegaProdutos();
    DataSets PegaClasse();
    DataSets PegaLinha();
    DataSets LerRepres();
    DataSets LerVendedor();

    // The server's class, as the command texts name it.
    static constexpr const char *kServerClass = "TServerMethods1";

private:
    DataSets dataSets(const char *method, const QStringList &parameters = {});

    RestConnection &m_connection;
};

} // namespace repquib
