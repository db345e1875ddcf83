/*
 * Turns each operation into one blocking GET call on the REST connection. The public methods pass
 * their name and parameters to dataSets, which sends the command, takes the first element of the
 * result array and parses it into a list of data sets. No reply is kept, so calling an operation
 * again asks the server again.
 */
#include "exchange/server_link/server_methods.h"

#include <QJsonArray>

namespace repquib {

TServerMethods1Client::DataSets TServerMethods1Client::dataSets(const char *method, const QStringList &parameters)
{
    // LerRepres, for example, is sent as "TServerMethods1.LerRepres".
    const QString command = QLatin1String(kServerClass) + QLatin1Char('.') + QLatin1String(method);
    const QJsonArray result = m_connection.call(command, RestVerb::Get, parameters);
    if (result.isEmpty())
        throw ServerDataError(QStringLiteral("Resposta do servidor não reconhecida: resultado vazio em %1.")
                            .arg(QLatin1String(method)));
    // Only the first element counts. [null] gives no list, an object is parsed, and a number or
    // text is refused below; an empty array was already refused as an error, so it is never
    // mistaken for null.
    const QJsonValue value = result.first();
    if (value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw ServerDataError(TFDJSONDataSets::unrecognisedMessage());
    return TFDJSONDataSets::fromJson(value.toObject());
}

TServerMethods1Client::DataSets TServerMethods1Client::PegaClienteNovosDoAmazon()
{
    return dataSets("PegaClienteNovosDoAmazon");
}

TServerMethods1Client::DataSets TServerMethods1Client::ExclueClienteRecebidoDoCelular(const QString &CNPJ)
{
    // The reply is checked after the call has been made, so a ServerDataError here does not show
    // that the server left the client in place.
    return dataSets("ExclueClienteRecebidoDoCelular", {CNPJ});
}

TServerMethods1Client::DataSets TServerMethods1Client::VerSeTemPedido()
{
    return dataSets("VerSeTemPedido");
}

TServerMethods1Client::DataSets TServerMethods1Client::BaixaCorpoPedido(const QString &Pedido)
{
    return dataSets("BaixaCorpoPedido", {Pedido});
}

TServerMethods1Client::DataSets TServerMethods1Client::ExcluePedidoRecebido(const QString &Pedido)
{
    return dataSets("ExcluePedidoRecebido", {Pedido});
}

TServerMethods1Client::DataSets TServerMethods1Client::LerPedidoPer(const QString &CodigoVendedor,
                                                                     const QString &DataInicial)
{
    // Parameters are told apart by position alone and both are strings, so the compiler would not
    // notice them swapped.
    return dataSets("LerPedidoPer", {CodigoVendedor, DataInicial});
}

TServerMethods1Client::DataSets TServerMethods1Client::MontaCorpoHis(const QString &Pedido)
{
    return dataSets("MontaCorpoHis", {Pedido});
}

TServerMethods1Client::DataSets TServerMethods1Client::LerPerMul(const QString &Pedido)
{
    return dataSets("LerPerMul", {Pedido});
}

TServerMethods1Client::DataSets TServerMethods1Client::LerPermulFin(const QString &Pedido)
{
    return dataSets("LerPermulFin", {Pedido});
}

TServerMethods1Client::DataSets TServerMethods1Client::ListarClientes(const QString &CodVen, const QString &Cidade)
{
    return dataSets("ListarClientes", {CodVen, Cidade});
}

// This operation and the four below share one signature, which lets server_pulls.cpp hold them as
// member pointers; a new parameter, even with a default, would break that.
TServerMethods1Client::DataSets TServerMethods1Client::PegaProdutos()
{
    return dataSets("PegaProdutos");
}

TServerMethods1Client::DataSets TServerMethods1Client::PegaClasse()
{
    return dataSets("PegaClasse");
}

TServerMethods1Client::DataSets TServerMethods1Client::PegaLinha()
{
    return dataSets("PegaLinha");
}

TServerMethods1Client::DataSets TServerMethods1Client::LerRepres()
{
    return dataSets("LerRepres");
}

TServerMethods1Client::DataSets TServerMethods1Client::LerVendedor()
{
    return dataSets("LerVendedor");
}

} // namespace repquib
