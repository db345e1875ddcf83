#include "tests/printout/printout_fixture.h"

#include "data/dmtab.h"
#include "data/table_rows.h"
#include "tests/pdf_text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace repquib::testing {

TestDatabases *PrintoutFixture::s_dbs = nullptr;
TDMTab *PrintoutFixture::s_dm = nullptr;

void PrintoutFixture::SetUpTestSuite()
{
    s_dbs = new TestDatabases();
    s_dm = s_dbs->dataModule().release();
}

void PrintoutFixture::TearDownTestSuite()
{
    delete s_dm;
    s_dm = nullptr;
    delete s_dbs;
    s_dbs = nullptr;
}

namespace {

SharedQuery &writerFor(TDMTab &dm, const QString &table)
{
    const TableDef &definition = schemaTable(table);
    return definition.database == Database::Main         ? dm.QServ
           : definition.database == Database::MasterData ? dm.QTransf
                                                         : dm.QLocal;
}

QVariantMap tail(int first, int last, const QString &prefix, const QVariantList &values)
{
    QVariantMap map;
    for (int i = first; i <= last; ++i)
        map.insert(prefix + QString::number(i), i - first < values.size() ? values.at(i - first) : QVariant());
    return map;
}

} // namespace

void PrintoutFixture::insert(const QString &table, const QVariantMap &values)
{
    insertRow(writerFor(dm(), table), schemaTable(table), values);
}

void PrintoutFixture::execute(const QString &table, const QString &sql)
{
    SharedQuery &writer = writerFor(dm(), table);
    writer.setSql(sql);
    writer.execSql();
}

void PrintoutFixture::update(const QString &table, const QString &column, const QVariant &value)
{
    SharedQuery &writer = writerFor(dm(), table);
    writer.setSql(QStringLiteral("update %1 set %2 = :V").arg(table, column));
    writer.setParam(QStringLiteral("V"), value);
    writer.execSql();
}

void PrintoutFixture::SetUp()
{
    for (const char *table : {"CAPPED", "IMPPED", "CLIENTE", "NUMCLI", "CLINOTFISELE", "REPRES", "REPTAM",
                              "TRANSP", "VENDEDOR", "USUARIO", "USUSEN", "PAREMP"})
        execute(QLatin1String(table), QStringLiteral("delete from %1").arg(QLatin1String(table)));

    insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"TIPORELATORIO", 0},
                                      {"TIPEND", 0}, {"PEDREP", 0}, {"CASADECIMAL", 0}, {"ITEM", "N"}});
    QVariantMap grid1{{"CODIGOREP", 7}, {"SEQ", 1}};
    grid1.insert(tail(1, 20, QStringLiteral("T"), {"P", "M", "G", "GG", "XG", ".", ".", ".", ".", "."}));
    for (int i = 11; i <= 20; ++i)
        grid1.insert(QStringLiteral("T%1").arg(i), ".");
    insert(QStringLiteral("REPTAM"), grid1);
    QVariantMap grid3{{"CODIGOREP", 7}, {"SEQ", 3}};
    grid3.insert(tail(1, 20, QStringLiteral("T"), {"34", "35", "36", "37", "38", "39", "40", "41", "42", "43",
                                                    "44", "45", "46", "47", "48"}));
    insert(QStringLiteral("REPTAM"), grid3);

    insert(QStringLiteral("CLIENTE"),
           {{"CODIGO", 152}, {"NOME", "Loja Bela Vista Ltda"}, {"NOMEFAN", "Bela Vista"}, {"CGC", "12.345.678/0001-90"},
            {"IE", "123.456.789"}, {"RUA", "Rua das Flores"}, {"NUMERO", "120"}, {"BAIRRO", "Centro"},
            {"CIDADE", "Caxias do Sul"}, {"UF", "RS"}, {"CEP", "95000-000"}, {"TELEFONE", "(54) 3222-1000"},
            {"EMAIL", "compras@belavista.com.br"}, {"RUACOB", ".."}, {"RUAENT", ".."}, {"SITUACAO", 0}});
    insert(QStringLiteral("NUMCLI"), {{"CodigoRepres", 7}, {"CodigoCliente", 152}, {"Cliente", "A77"}});
    insert(QStringLiteral("CLINOTFISELE"), {{"CODCLI", 152}, {"SITNOT", 1}, {"EMAIL", "nfe@belavista.com.br"}});
    insert(QStringLiteral("TRANSP"), {{"CODIGO", 3}, {"DESCRICAO", "Transportes Serra Azul"}, {"FONE", "(54) 3030-4040"},
                                      {"CNPJ", "98.765.432/0001-10"}});
    insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 4}, {"NOME", "Marina Costa"}, {"SENHA", "vend-secreta"}});
    insert(QStringLiteral("USUARIO"), {{"CODIGO", 1}, {"NOME", "Quib Representações"}, {"NOMEFANTASIA", "Quib"},
                                       {"PRIORIDADE", 0}, {"TELEFONE", "(54) 3000-0000"}, {"CELULAR", "(54) 99999-0000"},
                                       {"CONTATO", "Ana"}, {"EMAIL", "contato@quib.com.br"}, {"SENHA", "senha-secreta"}});
    insert(QStringLiteral("USUSEN"), {{"CODUSU", 1}, {"NOME", "ana"}, {"PASTA", userFolder()}});
    insert(QStringLiteral("CAPPED"),
           {{"PEDIDO", 1234}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152}, {"CODIGOFORNECEDOR", 7},
            {"CODIGOTRANSPORTADORA", 3}, {"DATAPEDIDO", QDate(2026, 12, 11)}, {"DATAENTREGA", "15/01/2027"},
            {"COMPRADOR", "Joana"}, {"FORMAPAGAMENTO", "Boleto"}, {"OBSERVACAO", "Entregar pela manhã"},
            {"CONDICAOPAGAMENTO", "30/60/90"}, {"VALORPEDIDO", 1234.5}, {"TOTIPI", 50.25}, {"TOTDES", 10},
            {"DESMUL", "5+3"}, {"PEDSEQREP", 889}, {"FRETE", "CIF"}, {"TOTSUBTRI", 4.25}, {"REFERENCIA", "Tabela 12"},
            {"ORDCOM", "OC-55"}});

    dm().TUsuSen.restoreBuiltinSql();
    dm().TUsuSen.open();
    dm().QParEmp.close();
    fields = PrintoutFields();
}

void PrintoutFixture::addItems(int count)
{
    for (int i = 1; i <= count; ++i) {
        QVariantMap item{{"PEDIDO", 1234}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1},
                         {"COR", QStringLiteral("Preto %1").arg(i)}, {"SEQ", i}, {"ITEM", i},
                         {"PRODUTO", QStringLiteral("SAND-%1").arg(100 + i)}, {"QTDTOTAL", 12},
                         {"PRECOUNITARIO", 45.9}, {"PRECOTOTAL", 550.8}, {"DESCRICAO", "Sandália couro"},
                         {"TIPO", i % 2 ? "A" : "C"}, {"T1", 2}, {"T2", 4}, {"T3", 0}, {"T4", 6},
                         {"PERCDES", 8}, {"IPIPER", 5}, {"VALORDIGITADO", 49.9}, {"DES", "5+3"}, {"SUBTRI", 0}};
        insert(QStringLiteral("IMPPED"), item);
    }
}

QString PrintoutFixture::pdfText(const QString &path)
{
    return testing::pdfText(path);
}

int PrintoutFixture::pdfPages(const QString &path)
{
    return testing::pdfPages(path);
}

} // namespace repquib::testing
