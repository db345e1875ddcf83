/*
 * Prepares the databases the printout tests run on and reads the resulting PDFs back. One set of
 * databases and one data module serve the whole suite, while SetUp empties the tables it uses and
 * writes the same small order, 1234, before each test. A test then adds plain items with addItems
 * or turns the order into a long, crowded one with addRealisticOrder, and both finish by
 * calculating it. Rows are written through insert, execute and update, which choose the query by
 * the table's database.
 */
#include "tests/printout/printout_fixture.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/table_rows.h"
#include "orders/cascade_discount.h"
#include "orders/switch_change_figures.h"
#include "tests/exchange/calculated_order.h"
#include "tests/pdf_text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <numeric>
#include <vector>

namespace repquib::testing {

// Shared by every test of the suite and held as raw pointers: set in SetUpTestSuite, deleted in
// TearDownTestSuite.
TestDatabases *PrintoutFixture::s_dbs = nullptr;
TDMTab *PrintoutFixture::s_dm = nullptr;

void PrintoutFixture::SetUpTestSuite()
{
    s_dbs = new TestDatabases();
    // After release() the suite itself owns the module and must delete it.
    s_dm = s_dbs->dataModule().release();
}

QString PrintoutFixture::databaseFolder()
{
    return s_dbs->folder();
}

void PrintoutFixture::TearDownTestSuite()
{
    // The module goes before the databases it was obtained from. Clearing the pointers lets a
    // later SetUpTestSuite start afresh.
    delete s_dm;
    s_dm = nullptr;
    delete s_dbs;
    s_dbs = nullptr;
}

namespace {

// Picks the query by the database the schema assigns to the table. Whatever is neither Main nor
// MasterData goes to QLocal.
SharedQuery &writerFor(TDMTab &dm, const QString &table)
{
    const TableDef &definition = schemaTable(table);
    return definition.database == Database::Main         ? dm.QServ
           : definition.database == Database::MasterData ? dm.QTransf
                                                         : dm.QLocal;
}

// Builds numbered columns, prefix plus first to last, from a list. Places beyond the list's end
// get a null value: 15 values for T1 to T20 leave T16 to T20 null.
QVariantMap tail(int first, int last, const QString &prefix, const QVariantList &values)
{
    QVariantMap map;
    for (int i = first; i <= last; ++i)
        map.insert(prefix + QString::number(i), i - first < values.size() ? values.at(i - first) : QVariant());
    return map;
}

} // namespace

// The row is written first, then an IMPPED row also reports its order's number. Without a PEDIDO
// value that number would be 0, since toInt() of an empty QVariant gives 0.
void PrintoutFixture::insert(const QString &table, const QVariantMap &values)
{
    insertRow(writerFor(dm(), table), schemaTable(table), values);
    // An order given an item is no longer typed by its total.
    if (table == QLatin1String("IMPPED"))
        orderGivenItems(s_dbs->folder(), values.value(QStringLiteral("PEDIDO")).toInt());
}

// The table name serves only to choose the database; the statement runs as given, so the two must
// agree.
void PrintoutFixture::execute(const QString &table, const QString &sql)
{
    SharedQuery &writer = writerFor(dm(), table);
    writer.setSql(sql);
    writer.execSql();
}

// There is no where clause, so the value reaches every row of the table. It is bound as a
// parameter, while table and column are put into the SQL text as they are.
void PrintoutFixture::update(const QString &table, const QString &column, const QVariant &value)
{
    SharedQuery &writer = writerFor(dm(), table);
    writer.setSql(QStringLiteral("update %1 set %2 = :V").arg(table, column));
    writer.setParam(QStringLiteral("V"), value);
    writer.execSql();
}

void PrintoutFixture::SetUp()
{
    // The databases outlive a single test, so rows left by the one before must go first. Otherwise
    // the fixed codes inserted below would meet their own earlier copies.
    for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN", "CLIENTE", "NUMCLI", "CLINOTFISELE", "REPRES",
                              "REPTAM", "TRANSP", "VENDEDOR", "USUARIO", "USUSEN", "PAREMP"})
        execute(QLatin1String(table), QStringLiteral("delete from %1").arg(QLatin1String(table)));
    watchedSetEmptied(s_dbs->folder());

    insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"TIPORELATORIO", 0},
                                      {"TIPEND", 0}, {"PEDREP", 0}, {"CASADECIMAL", 0}, {"ITEM", "N"}});
    QVariantMap grid1{{"CODIGOREP", 7}, {"SEQ", 1}};
    grid1.insert(tail(1, 20, QStringLiteral("T"), {"P", "M", "G", "GG", "XG", ".", ".", ".", ".", "."}));
    // Replaces the nulls tail() left in T11 to T20: its list holds only ten values, five sizes and
    // five dots.
    for (int i = 11; i <= 20; ++i)
        grid1.insert(QStringLiteral("T%1").arg(i), ".");
    insert(QStringLiteral("REPTAM"), grid1);
    // Unlike the first grid, this one keeps nulls after its 15 sizes, in T16 to T20.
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
    // The order refers to the rows inserted above by their codes: 4 in VENDEDOR, 152 in CLIENTE, 7
    // in REPRES and 3 in TRANSP. Changing a code there means changing it here too.
    insert(QStringLiteral("CAPPED"),
           {{"PEDIDO", 1234}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152}, {"CODIGOFORNECEDOR", 7},
            {"CODIGOTRANSPORTADORA", 3}, {"DATAPEDIDO", QDate(2026, 12, 11)}, {"DATAENTREGA", "15/01/2027"},
            {"COMPRADOR", "Joana"}, {"FORMAPAGAMENTO", "Boleto"}, {"OBSERVACAO", "Entregar pela manhã"},
            {"CONDICAOPAGAMENTO", "30/60/90"}, {"VALORPEDIDO", 1234.5}, {"TOTIPI", 50.25}, {"TOTDES", 10},
            {"DESMUL", "5% 3% "}, {"PEDSEQREP", 889}, {"FRETE", "CIF"}, {"TOTSUBTRI", 4.25}, {"REFERENCIA", "Tabela 12"},
            {"ORDCOM", "OC-55"}});
    allowOrderTypedByItsTotal(s_dbs->folder(), 1234); // until a test gives it items
    // The steps of 5 and 3 match the text "5% 3% " in the order's DESMUL; keep the two in step.
    CascadeDiscounts orderCascade(dm(), 1234);
    orderCascade.addOrderPercent(5);
    orderCascade.addOrderPercent(3);

    dm().TUsuSen.restoreBuiltinSql();
    // Opened only now, after the USUSEN row with this test's folder has been inserted.
    dm().TUsuSen.open();
    // PAREMP was emptied above, so a result still open from an earlier test would show rows that
    // are gone.
    dm().QParEmp.close();
    // Default values again, so settings made by one test do not reach the next.
    fields = PrintoutFields();
}

// Adds items numbered from 1, with products SAND-101, SAND-102 and so on, and colours that differ
// too. TIPO is "A" for odd items and "C" for even ones. Adding them twice in one test would repeat
// the same numbers.
void PrintoutFixture::addItems(int count)
{
    for (int i = 1; i <= count; ++i) {
        // QTDTOTAL must equal the sum of the sizes: 2 + 4 + 0 + 6 = 12.
        QVariantMap item{{"PEDIDO", 1234}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1},
                         {"COR", QStringLiteral("Preto %1").arg(i)}, {"SEQ", i}, {"ITEM", i},
                         {"PRODUTO", QStringLiteral("SAND-%1").arg(100 + i)}, {"QTDTOTAL", 12},
                         {"DESCRICAO", "Sandália couro"}, {"TIPO", i % 2 ? "A" : "C"}, {"T1", 2}, {"T2", 4}, {"T3", 0},
                         {"T4", 6}, {"VALORDIGITADO", 49.9}, {"PERCDES", 8}, {"VALDES", 0}, {"IPIPER", 5},
                         {"SUBTRI", 0}};
        insert(QStringLiteral("IMPPED"), item);
    }
    // Once, after the last item, so that the calculation sees the whole order.
    calculate();
}

void PrintoutFixture::calculate(int pedido)
{
    calculateAsMade(dm(), pedido);
}

// Changes the switches of manufacturer 7 and the stored figures that depend on them, in one
// transaction.
void PrintoutFixture::setManufacturerSwitches(const QString &flags)
{
    const ManufacturerFlags after(flags);
    FbTransaction transaction(dm().DalmorQuibTransFB, dm().DalmorQuib);
    // Must be read before the write below: storeFiguresForSwitches compares the old switches with
    // the new, and afterwards the old ones could no longer be read.
    const ManufacturerFlags before = readManufacturerFlags(dm(), 7);
    writeManufacturerFlags(dm(), 7, after);
    storeFiguresForSwitches(dm(), 7, before, after);
    transaction.commit();
    // Closed after the commit, so that the next opening fetches the new switches instead of
    // keeping the old rows.
    dm().QParEmp.close();
}

namespace {

// Six kinds of item, repeated: grid letter, quantities per size, typed price, discount
// rate, cascade, IPI rate, ST rate, unit, colour, description and description complement,
// and what the item's product code carries after "SAND-1nn".
struct RealisticItem {
    const char *tipo;
    // The first quantity belongs to T1, the second to T2 and so on; a leading 0 leaves that size
    // without pieces.
    std::vector<int> sizes;
    double valorDigitado;
    double percDes;
    // Discount steps in percent, added in this order; empty for an item without a cascade.
    std::vector<double> cascade;
    double ipiPer;
    double subTri;
    const char *unidade;
    const char *cor;
    const char *descricao;
    const char *comDes;
    const char *codeSuffix;
};

const std::vector<RealisticItem> &realisticItems()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The number 6 in the lookups below must equal the count of entries here.
    static const std::vector<RealisticItem> items{
        {"A", {6, 12, 12, 6}, 89.90, 0, {}, 10, 0, "PAR", "Preto",
         "Sandália feminina em couro legítimo com tiras cruzadas, palmilha acolchoada e solado antiderrapante",
         "Couro legítimo curtido ao vegetal, costurado à mão", ""},
        {"C", {2, 4, 6, 6, 4, 2}, 1254.90, 0, {10, 2.78}, 15, 12.35, "PAR", "Marrom conhaque envelhecido",
         "Bota cano alto em couro nobuck com forro térmico", "", ""},
        {"A", {10, 20, 20, 10}, 64.00, 0, {5, 2.37}, 10, 3.20, "CX12", "Off-white/Caramelo", "Rasteira", "", ""},
        {"C", {0, 0, 3, 6, 9, 9, 6, 3}, 149.50, 0, {}, 0, 0, "PAR", "Azul marinho",
         "Tênis casual em lona com cadarço de algodão encerado e biqueira reforçada em borracha natural vulcanizada",
         "Lona dupla, biqueira de borracha", ".LONA-AZUL"},
        {"A", {24, 48, 48, 24, 12}, 39.90, 10, {}, 10, 1.99, "UN", "Vermelho", "Chinelo de dedo", "", ""},
        {"C", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 231.00, 0, {10, 5, 2.78, 3.5, 1.25}, 15, 25.40, "PAR", "Preto verniz",
         "Scarpin em verniz com salto agulha de 10 cm e palmilha em couro de carneiro com amortecimento em gel",
         "Salto revestido, palmilha anatômica com gel", "/VERNIZ-PRT1"},
    };
    return items;
}

} // namespace

// Items count from 1 and the kinds repeat after six: item 7 gives (7 - 1) % 6 = 0, the first kind
// again, with 6 + 12 + 12 + 6 = 36 pieces. Item 0 would give index -1, which at() rejects with an
// exception.
int PrintoutFixture::realisticQuantity(int item)
{
    const std::vector<int> &sizes = realisticItems().at(static_cast<std::size_t>((item - 1) % 6)).sizes;
    return std::accumulate(sizes.begin(), sizes.end(), 0);
}

// The number follows the item while the suffix follows its kind, so codes stay distinct: items 4
// and 10 are SAND-104.LONA-AZUL and SAND-110.LONA-AZUL.
QString PrintoutFixture::realisticCode(int item)
{
    return QStringLiteral("SAND-%1").arg(100 + item)
           + QString::fromUtf8(realisticItems().at(static_cast<std::size_t>((item - 1) % 6)).codeSuffix);
}

// Rewrites the order of SetUp with long names, full addresses and twelve varied items, to fill the
// layouts' boxes. It mostly updates rows in place, so SetUp must have run and no items may have
// been added yet, as it numbers its own from 1.
void PrintoutFixture::addRealisticOrder()
{
    execute(QStringLiteral("CLIENTE"),
            QStringLiteral("update CLIENTE set NOME = 'Comércio de Calçados e Acessórios Bela Vista do Vale dos Sinos Ltda ME Filial 02', "
                           "NOMEFAN = 'Bela Vista Calçados, Bolsas e Acessórios de Couro', RUA = 'Avenida Presidente Juscelino Kubitschek de Oliveira', "
                           "NUMERO = '1500', COMPLEMENTO = 'Sala 1204, Edifício Centro Sul', BAIRRO = 'Parque Residencial das Acácias', "
                           "CIDADE = 'Santo Antônio da Patrulha', CONTATO = 'Joana Pereira', "
                           "TELEFONE = '(51) 3598-1234', EMAIL = 'compras.financeiro@belavistacalcados.com.br', "
                           "SUFRAMA = '200123456', RUACOB = 'Rua Desembargador Moreira de Castro Filho', NUMEROCOB = '845', "
                           "COMPLEMENTOCOB = 'Conjunto 3', BAIRROCOB = 'Centro Histórico', CIDADECOB = 'Porto Alegre', UFCOB = 'RS', "
                           "CEPCOB = '90010-150', TELEFONECOB = '(51) 3221-7788', CGCCOB = '12.345.678/0002-71', "
                           "IECOB = '096/1234567', RUAENT = 'Estrada Municipal Linha Nova Baixa Km 12', NUMEROENT = 'S/N', "
                           "COMPLEMENTOENT = 'Pavilhão 2', BAIRROENT = 'Distrito Industrial', CIDADEENT = 'Novo Hamburgo', "
                           "UFENT = 'RS', CEPENT = '93300-000', CGCENT = '12.345.678/0003-52', IEENT = '086/7654321' "
                           "where CODIGO = 152"));
    execute(QStringLiteral("CLINOTFISELE"),
            QStringLiteral("update CLINOTFISELE set EMAIL = 'nfe@belavistacalcados.com.br'"));
    // Without a where clause this relies on SetUp having left a single USUARIO row.
    execute(QStringLiteral("USUARIO"),
            QStringLiteral("update USUARIO set NOME = 'Quib Representações Comerciais e Distribuidora de Calçados da Serra Gaúcha Ltda.', "
                           "TELEFONE = '(51) 3594-2200 / (51) 3594-2201 ramal 22', "
                           "EMAIL = 'contato@quibrep.com.br', CONTATO = 'Ana Paula'"));
    // Must run before the second carrier is inserted: having no where clause, it would otherwise
    // give carrier 5 this name and phone as well.
    execute(QStringLiteral("TRANSP"), QStringLiteral("update TRANSP set DESCRICAO = 'Transportadora Rodoviária Serra Azul', "
                                                     "FONE = '(51) 3714-2200 / (51) 3714-2201 / (051) 99714-2202'"));
    insert(QStringLiteral("TRANSP"), {{"CODIGO", 5}, {"DESCRICAO", "Expresso Vale do Taquari Cargas"},
                                      {"FONE", "(51) 3748-1100 / (51) 3748-1101 / (051) 99748-1102"}, {"CNPJ", "45.678.901/0001-23"}});
    execute(QStringLiteral("VENDEDOR"), QStringLiteral("update VENDEDOR set NOME = 'Marina Costa Silva de Albuquerque Neves'"));

    // The items as typed, each with its own cascade, and the order's five-step cascade in place
    // of the fixture's: the calculation prices them.
    CascadeDiscounts cascades(dm(), 1234);
    // Removes the steps of 5 and 3 percent added by SetUp, which would otherwise stay beside the
    // five new ones.
    for (const SeqPercent &step : cascades.orderRows())
        cascades.deleteOrderRow(step.seq);
    for (const double percent : {10.0, 5.0, 2.5, 1.5, 0.75})
        cascades.addOrderPercent(percent);
    for (int i = 1; i <= 12; ++i) {
        const RealisticItem &kind = realisticItems().at(static_cast<std::size_t>((i - 1) % 6));
        const QString colour = QString::fromUtf8(kind.cor);
        // QTDTOTAL and PRODUTO come from the same functions the tests can call, so expected and
        // stored values cannot drift apart.
        QVariantMap item{{"PEDIDO", 1234}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1},
                         {"COR", colour}, {"SEQ", i}, {"ITEM", i}, {"PRODUTO", realisticCode(i)},
                         {"QTDTOTAL", realisticQuantity(i)}, {"DESCRICAO", QString::fromUtf8(kind.descricao)},
                         {"TIPO", kind.tipo}, {"VALORDIGITADO", kind.valorDigitado}, {"PERCDES", kind.percDes},
                         {"VALDES", 0}, {"IPIPER", kind.ipiPer}, {"SUBTRI", kind.subTri},
                         {"UNIDADE", QString::fromUtf8(kind.unidade)}, {"COMDES", QString::fromUtf8(kind.comDes)}};
        // Index 0 goes to T1. Columns past the kind's last size are left out of the row
        // altogether.
        for (std::size_t size = 0; size < kind.sizes.size(); ++size)
            item.insert(QStringLiteral("T%1").arg(size + 1), kind.sizes[size]);
        insert(QStringLiteral("IMPPED"), item);
        // Steps are first added under product code and colour alone, then movePendingToItem ties
        // them to item number i. Both calls must name the same code and colour, and the move must
        // come after the last step of the item.
        for (const double percent : kind.cascade)
            cascades.addItemPercent(realisticCode(i), colour, percent);
        cascades.movePendingToItem(realisticCode(i), colour, i);
    }
    // REDESPACHE = 5 points at the second carrier inserted above.
    execute(QStringLiteral("CAPPED"),
            QStringLiteral("update CAPPED set COMPRADOR = 'Maria Aparecida dos Santos Ferreira', "
                           "FORMAPAGAMENTO = 'Boleto bancário', CONDICAOPAGAMENTO = '28/35/42/49/56/63/70 dias', "
                           "REFERENCIA = 'Tabela Inverno 2027 - Lojas RS', "
                           "ORDCOM = 'OC-2026/0004571', FRETE = 'FOB', REDESPACHE = 5, DATAENTREGA = '15/01/2027', "
                           "OBSERVACAO = 'Entregar pela manhã, das 8h às 11h30, na doca 3 (portão lateral). Conferir a "
                           "numeração antes de descarregar e avisar a compradora com um dia de antecedência. "
                           "Mercadoria da coleção de inverno: não aceitar entrega parcial.' where PEDIDO = 1234"));
    // Last, because it needs the items, their cascades and the order's own cascade in place.
    calculate();
}

std::vector<PdfWordPage> PrintoutFixture::pdfWords(const QString &path)
{
    // The PDF is kept before it is parsed, so it can still be looked at when reading its words
    // fails.
    keepPdfForLooking(path);
    return pdfWordBoxes(path);
}

QString PrintoutFixture::pdfText(const QString &path)
{
    // The qualified name is needed: a plain pdfText here would find this member and call itself
    // without end.
    return testing::pdfText(path);
}

int PrintoutFixture::pdfPages(const QString &path)
{
    // Qualified for the same reason, to reach the free function behind the member of the same
    // name.
    return testing::pdfPages(path);
}

} // namespace repquib::testing
