/*
 * Fills the test database with a small, fixed set of clients, segment links and orders, chosen so
 * that each filter and each missing reference of the client reports changes some result. The
 * constructor first empties the order and client tables, then writes the lookup rows, the clients,
 * their links and their orders. The texts of a client are built from its code, so a test can work
 * out what a card or a cell must hold. The expected lists in the tests are counted from these
 * rows, so a client or order added here changes them.
 */
#include "tests/reports/client_reports_fixture.h"

#include "data/dmtab.h"

namespace repquib::testing {

ClientReportsFixture::ClientReportsFixture()
{
    // Orders are deleted before clients, so no CAPPED row is left pointing at a client that is
    // gone. The names are put into the SQL text because a table name cannot be bound as a
    // parameter.
    for (const char *table : {"CAPPED", "IMPPED", "CLIENTE"}) {
        dm().QServ.setSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
        dm().QServ.execSql();
    }
    // The mailing tests rely on this address for sales person 3 and on number 7 having none.
    dm().QTransf.setSql(QStringLiteral("update VENDEDOR set EMAIL = 'joao@vendas.com.br' where CODIGO = 3"));
    dm().QTransf.execSql();
    // Region 9 and carrier 99, used by clients 28 and 21 below, are deliberately absent from these
    // tables: the reports must cope with a code that leads nowhere.
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), {{1, QStringLiteral("INTERIOR")}, {2, QStringLiteral("LITORAL")}});
    f.insertCodes(QStringLiteral("TRANSP"), QStringLiteral("DESCRICAO"), {{5, QStringLiteral("TRANSPORTES RAPIDO")}});
    f.insertCodes(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), {{1, QStringLiteral("VAREJO")}, {2, QStringLiteral("ATACADO")}});
    f.insertCodes(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"),
                  {{1, QStringLiteral("CALCADOS")}, {2, QStringLiteral("CONFECCAO")}, {3, QStringLiteral("ACESSORIOS")}});

    insertClient(20, "ALFA MODAS LTDA", 0, 3, 1, "CAMPINAS", QStringLiteral("CENTRO"), 5, 1);
    // Clients 21, 22 and 23 cover three ways of having no carrier: an unknown code, 0 and null.
    // The workbook shows the same "0" and "SEM TRANSPORTADORA" for 21 and 23.
    insertClient(21, "BETA CALCADOS ME", 0, 7, 1, "CAMPINAS", QStringLiteral("CAMBUI"), 99, 2);
    insertClient(22, "GAMA BAZAR EIRELI", 1, 3, 1, "CAMPINAS", QStringLiteral("CENTRO"), 0, 0);
    insertClient(23, "DELTA STORE SA", 2, 7, 2, "SANTOS", QStringLiteral("GONZAGA"), QVariant(), QVariant());
    insertClient(24, "EPSILON LOJAS", 3, 3, 2, "SANTOS", QStringLiteral("GONZAGA"), 5, 1);
    insertClient(25, "ZETA ATACADO", 0, 3, 2, "SANTOS", QStringLiteral("BOQUEIRAO"), 5, 2);
    insertClient(26, "ETA MAGAZINE", 0, QVariant(), 1, "AMERICANA", QStringLiteral("CENTRO"), 5, 1);
    // The null district sorts before the named ones, so this client comes first within CAMPINAS.
    insertClient(27, "TETA PRESENTES", 0, 7, 1, "CAMPINAS", QVariant(), 5, 1);
    insertClient(28, "IOTA SEM REGIAO", 0, 3, 9, "CAMPINAS", QStringLiteral("CENTRO"), 5, 1);
    // insertClient writes 0 into SELECIONADO, so the mark is set afterwards. Client 26 has no
    // segment link, which shows whether a run with a segment clears the mark or leaves it.
    dm().QServ.setSql(QStringLiteral("update CLIENTE set SELECIONADO = 1 where CODIGO = 26"));
    dm().QServ.execSql();

    // The description is stored in the link beside the code and can differ from the SEGMENTO
    // table: client 24 is linked to 3 as "BIJUTERIAS" while the table says "ACESSORIOS".
    const struct {
        int client;
        int segment;
        const char *description;
    } links[] = {{20, 1, "CALCADOS"}, {20, 2, "CONFECCAO"}, {21, 1, "CALCADOS"}, {22, 2, "CONFECCAO"},
                 {23, 1, "CALCADOS"}, {24, 3, "BIJUTERIAS"}, {25, 2, "CONFECCAO"}};
    for (const auto &link : links)
        insert(QStringLiteral("SEGCLI"), {{QStringLiteral("CODCLI"), link.client}, {QStringLiteral("CODSEG"), link.segment},
                                          {QStringLiteral("DESCRICAO"), QString::fromLatin1(link.description)}});

    insertClientOrder(301, 20, 1, QDate(2024, 1, 10), 3, "30/60", QStringLiteral("5+3"));
    // Sold by 7 although client 20 belongs to 3, so a filter on the client's sales person and one
    // on the order's give different results.
    insertClientOrder(302, 20, 1, QDate(2024, 2, 20), 7, "28 DDL", QStringLiteral("10"));
    insertClientOrder(303, 20, 2, QDate(2024, 2, 5), 3, "A VISTA", QVariant());
    // Numbered after 302 but dated before it, to catch a report that takes the highest number for
    // the last order.
    insertClientOrder(304, 20, 1, QDate(2024, 2, 15), 3, "60", QStringLiteral("2"));
    insertClientOrder(305, 21, 2, QDate(2024, 3, 1), 7, "30", QStringLiteral("."));
}

void ClientReportsFixture::insertClient(int code, const char *name, int situation, const QVariant &seller, const QVariant &region,
                                        const char *city, const QVariant &district, const QVariant &carrier, const QVariant &group)
{
    // The code needs two digits for the texts to keep their shape: 20 gives CEP 13000-020 and
    // telephone (19) 3200-0020. The registration day is the code less 10, so codes from 11 to 41
    // give a valid date in May.
    const QString n = QString::number(code);
    // The state differs between the main, billing and delivery addresses (SP, MG, RJ), so a
    // swapped column shows. Columns not named here, such as the billing CEP, come out empty in the
    // workbook.
    insert(QStringLiteral("CLIENTE"),
           {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QString::fromLatin1(name)},
            {QStringLiteral("NOMEFAN"), QStringLiteral("FANTASIA ") + n}, {QStringLiteral("DATACADASTRO"), QDate(2023, 5, code - 10)},
            {QStringLiteral("IE"), QStringLiteral("IE-") + n}, {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-") + n},
            {QStringLiteral("CONTATO"), QStringLiteral("CONTATO ") + n}, {QStringLiteral("RUA"), QStringLiteral("RUA DAS FLORES ") + n},
            {QStringLiteral("NUMERO"), QStringLiteral("1") + n}, {QStringLiteral("COMPLEMENTO"), QStringLiteral("SALA ") + n},
            {QStringLiteral("BAIRRO"), district}, {QStringLiteral("CIDADE"), QString::fromLatin1(city)}, {QStringLiteral("UF"), QStringLiteral("SP")},
            {QStringLiteral("CEP"), QStringLiteral("13000-0") + n}, {QStringLiteral("TELEFONE"), QStringLiteral("(19) 3200-00") + n},
            {QStringLiteral("FAX"), QStringLiteral("(19) 99100-00") + n}, {QStringLiteral("EMAIL"), QStringLiteral("cliente%1@lojas.com.br").arg(code)},
            {QStringLiteral("RUACOB"), QStringLiteral("RUA COBRANCA ") + n}, {QStringLiteral("BAIRROCOB"), QStringLiteral("BAIRRO COB ") + n},
            {QStringLiteral("CIDADECOB"), QStringLiteral("CIDADE COB ") + n}, {QStringLiteral("UFCOB"), QStringLiteral("MG")},
            {QStringLiteral("RUAENT"), QStringLiteral("RUA ENTREGA ") + n}, {QStringLiteral("CIDADEENT"), QStringLiteral("CIDADE ENT ") + n},
            {QStringLiteral("BAIRROENT"), QStringLiteral("BAIRRO ENT ") + n}, {QStringLiteral("UFENT"), QStringLiteral("RJ")},
            {QStringLiteral("SITUACAO"), situation}, {QStringLiteral("SELECIONADO"), 0}, {QStringLiteral("CODVEN"), seller},
            {QStringLiteral("CODIGOREGIAO"), region}, {QStringLiteral("CODIGOTRANSPORTADORA"), carrier}, {QStringLiteral("CODGRU"), group},
            {QStringLiteral("CONTATOCOMPRA"), QStringLiteral("COMPRADOR ") + n}});
}

void ClientReportsFixture::insertClientOrder(int pedido, int client, int manufacturer, const QDate &date, int seller,
                                             const char *condition, const QVariant &discounts)
{
    // The value is the same 100.0 for each order: the client reports tell orders apart by client,
    // manufacturer, date and seller.
    insert(QStringLiteral("CAPPED"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("DATAPEDIDO"), date},
                                      {QStringLiteral("CODIGOCLIENTE"), client}, {QStringLiteral("CODIGOFORNECEDOR"), manufacturer},
                                      {QStringLiteral("CODIGOVENDEDOR"), seller}, {QStringLiteral("VALORPEDIDO"), 100.0},
                                      {QStringLiteral("CONDICAOPAGAMENTO"), QString::fromLatin1(condition)},
                                      {QStringLiteral("DESMUL"), discounts}});
    allowOrderTypedByItsTotal(f.folder(), pedido);
}

int ClientReportsFixture::mark(int client)
{
    // Reads the database rather than a window's rows, so a test sees what a run really wrote. A
    // null mark also reads as 0.
    return firstValue(dm().DalmorQuib, QStringLiteral("select SELECIONADO from CLIENTE where CODIGO = ?"), {client}).toInt();
}

} // namespace repquib::testing
