/*
 * Builds the parameterised insert of one CLIENTE row from a single ordered list of parameter
 * names. The statement text is derived from that list, and the same list drives the binding when a
 * row is stored, so the two cannot drift apart. A caller either has the query prepared and binds
 * the values itself, or hands over a whole row in one call.
 */
#include "exchange/client_insert.h"

#include "data/shared_query.h"
#include "exchange/named_insert.h"

namespace repquib {

namespace {

// Used both to build the statement and to run it, so the two name the same table.
const QString kClientInsertTable = QStringLiteral("CLIENTE");

} // namespace

// Position decides the column, so reordering names would store values in the wrong fields. The
// delivery address has its city before its district (26th CidadeEnt, 27th BairroEnt), unlike the
// two addresses above it.
const QStringList &clientInsertParameters()
{
    static const QStringList names{
        QStringLiteral("Codigo"),
        QStringLiteral("Nome"),
        QStringLiteral("NomeFan"),
        QStringLiteral("DataCadastro"),
        QStringLiteral("Ie"),
        QStringLiteral("CGC"),
        QStringLiteral("Contato"),
        QStringLiteral("Rua"),
        QStringLiteral("Bairro"),
        QStringLiteral("Cidade"),
        QStringLiteral("Uf"),
        QStringLiteral("Cep"),
        QStringLiteral("Telefone"),
        QStringLiteral("Fax"),
        QStringLiteral("Email"),
        QStringLiteral("RuaCob"),
        QStringLiteral("BairroCob"),
        QStringLiteral("CidadeCob"),
        QStringLiteral("UfCob"),
        QStringLiteral("CepCob"),
        QStringLiteral("TelefoneCob"),
        QStringLiteral("FaxCob"),
        QStringLiteral("CGCCob"),
        QStringLiteral("IeCob"),
        QStringLiteral("RuaEnt"),
        QStringLiteral("CidadeEnt"),
        QStringLiteral("BairroEnt"),
        QStringLiteral("UfEnt"),
        QStringLiteral("CepEnt"),
        QStringLiteral("CgcEnt"),
        QStringLiteral("IeEnt"),
        QStringLiteral("Observacao"),
        QStringLiteral("CodigoTransportadora"),
        QStringLiteral("CodigoRegiao"),
        QStringLiteral("ContatoCompra"),
        QStringLiteral("TelefoneConCompra"),
        QStringLiteral("FaxConCompra"),
        QStringLiteral("ContatoFinanceiro"),
        QStringLiteral("TelefoneConFinanceiro"),
        QStringLiteral("FaxConFinanceiro"),
        QStringLiteral("ReferenciaComercial"),
        QStringLiteral("ReferenciaRepresentante"),
        QStringLiteral("Situacao"),
        QStringLiteral("Selecionado"),
        QStringLiteral("CodVen"),
        QStringLiteral("CodGru"),
        QStringLiteral("EmailConFinanceiro"),
        QStringLiteral("EmailConCompra"),
        QStringLiteral("Suframa"),
        QStringLiteral("Site"),
        QStringLiteral("SitIpi"),
        QStringLiteral("SitEmail"),
        QStringLiteral("TipPed"),
        QStringLiteral("Numero"),
        QStringLiteral("NumeroCob"),
        QStringLiteral("NumeroEnt"),
        QStringLiteral("Complemento"),
        QStringLiteral("ComplementoCob"),
        QStringLiteral("ComplementoEnt"),
    };
    return names;
}

QString clientInsertStatement()
{
    // Built on the first call and kept, since the names it comes from never change.
    static const QString statement = namedInsertStatement(kClientInsertTable, clientInsertParameters());
    return statement;
}

void PreparaInsercaoCliente(SharedQuery &QCli)
{
    QCli.close();
    QCli.setSql(clientInsertStatement());
}

// Needs no earlier PreparaInsercaoCliente, as the statement is passed along with the row.
void insertClientRow(SharedQuery &QCli, const QVariantMap &row)
{
    runNamedInsert(QCli, kClientInsertTable, clientInsertStatement(), clientInsertParameters(), row);
}

} // namespace repquib
