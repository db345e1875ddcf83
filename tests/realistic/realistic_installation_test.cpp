/*
 * Reads back with plain SQL what the realistic installation has stored, so that other tests can
 * rely on its codes, widths and percentages. The inherited SetUp fills fresh databases before each
 * test, and the orders of the last test are added through the same installation object. Company,
 * manufacturer, condition, sales person and product rows are read over DalmorQuibTransFB; clients,
 * commissions per manufacturer and orders over DalmorQuib. Expected text lengths come from the
 * schema, so they follow a change of a column's size.
 */
#include "tests/realistic/realistic_installation.h"

#include "data/dmtab.h"
#include "data/schema.h"

namespace repquib::testing {

namespace {

// Both names must exist in the schema, because the column found is dereferenced directly.
int width(const char *table, const char *column)
{
    return schemaTable(QLatin1String(table)).column(QLatin1String(column))->size;
}

// The values fill the question marks of the statement in their order. A table has to be read over
// the connection of its own database, hence one helper for each.
QVariant masterValue(TDMTab &dm, const QString &sql, const QVariantList &values = {})
{
    return firstValue(dm.DalmorQuibTransFB, sql, values);
}

QVariant mainValue(TDMTab &dm, const QString &sql, const QVariantList &values = {})
{
    return firstValue(dm.DalmorQuib, sql, values);
}

} // namespace

// Adds nothing to the fixture: it only gives these tests a suite name of their own.
class RealisticInstallationHolds : public RealisticInstallationTest {};

TEST_F(RealisticInstallationHolds, TheOwnCompanyAsRowOneAndTheManufacturersFromTwoWithEveryCommissionSetting)
{
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select NOME from USUARIO where CODIGO = 1")).toString(),
              RealisticInstallation::ownCompanyName());
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select NOME from REPRES where CODIGO = 1")).toString(),
              RealisticInstallation::ownCompanyName());
    EXPECT_EQ(RealisticInstallation::ownCompanyName().size(), width("REPRES", "NOME"));

    // Gathers one text per manufacturer, "code:PAGCOM/PERCOMFAT", so that a single comparison at
    // the end covers all eight and a failure shows the whole table.
    QStringList settings;
    for (int code = RealisticInstallation::kFirstManufacturer; code <= RealisticInstallation::kLastManufacturer; ++code) {
        const QString name = masterValue(dm(), QStringLiteral("select NOME from REPRES where CODIGO = ?"), {code}).toString();
        EXPECT_EQ(name, RealisticInstallation::manufacturerName(code));
        EXPECT_EQ(name.size(), width("REPRES", "NOME")) << name.toStdString();
        EXPECT_EQ(name, name.toUpper());
        const QVariant perComFat = masterValue(dm(), QStringLiteral("select PERCOMFAT from REPRES where CODIGO = ?"), {code});
        settings << QStringLiteral("%1:%2/%3")
                        .arg(code)
                        .arg(masterValue(dm(), QStringLiteral("select PAGCOM from REPRES where CODIGO = ?"), {code}).toInt())
                        .arg(perComFat.isNull() ? QStringLiteral("vazio") : QString::number(perComFat.toDouble()));
        // The two lookups must be inverses: terms taken from a code have to lead back to that
        // code, or a test asking for certain terms would get another manufacturer.
        const CommissionTerms terms = RealisticInstallation::termsOf(code);
        EXPECT_EQ(RealisticInstallation::manufacturer(terms), code);
    }
    EXPECT_EQ(settings, (QStringList{"2:0/vazio", "3:0/0", "4:0/30", "5:0/100", "6:1/vazio", "7:1/0", "8:1/30", "9:1/100"}));

    // Each manufacturer has its three conditions.
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select count(*) from CONPGT where REP = 9")).toInt(), 3);
    // Condition codes count within a manufacturer, so both REP and CODIGO are needed to pick one;
    // the grouped condition is the third.
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select DESCRICAO from CONPGT where REP = 2 and CODIGO = 3")).toString(),
              RealisticInstallation::groupedCondition());
}

TEST_F(RealisticInstallationHolds, SalesPeopleAndClientsWithNamesAsLongAsTheirColumns)
{
    RealisticInstallation &r = installation();
    // Both sales people must fill the NOME column exactly, so that reports and windows are tried
    // with the widest name it can hold.
    for (int code : {r.salesPerson(), r.releasingSalesPerson()}) {
        const QString name = masterValue(dm(), QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"), {code}).toString();
        EXPECT_EQ(name.size(), width("VENDEDOR", "NOME")) << name.toStdString();
        EXPECT_EQ(name, name.toUpper());
    }
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select CONCOM from VENDEDOR where CODIGO = ?"), {r.releasingSalesPerson()}).toInt(), 1);
    // CONCOM is stored twice, in the sales person's own row and in the row for each manufacturer.
    // Manufacturer 8 is the sample here; the two places must agree.
    EXPECT_EQ(mainValue(dm(), QStringLiteral("select CONCOM from VENREPCOM where CODREP = 8 and CODVEN = ?"),
                        {r.releasingSalesPerson()})
                  .toInt(),
              1);
    EXPECT_EQ(mainValue(dm(), QStringLiteral("select PERCOM from VENREPCOM where CODREP = 8 and CODVEN = ?"), {r.salesPerson()})
                  .toDouble(),
              3.0);
    for (int code : {r.client(), r.otherClient()}) {
        const QString name = mainValue(dm(), QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {code}).toString();
        const QString trade = mainValue(dm(), QStringLiteral("select NOMEFAN from CLIENTE where CODIGO = ?"), {code}).toString();
        EXPECT_EQ(name.size(), width("CLIENTE", "NOME")) << name.toStdString();
        EXPECT_EQ(trade.size(), width("CLIENTE", "NOMEFAN")) << trade.toStdString();
        EXPECT_EQ(name, name.toUpper());
    }
    // The check digits follow the standard weights modulo 11. For 112223330001 the weighted sum is
    // 102, which leaves 3, so the first digit is 11 - 3 = 8; with that 8 appended the sum is 120,
    // which leaves 10, so the second is 11 - 10 = 1.
    EXPECT_EQ(RealisticInstallation::cnpj(11222333), QStringLiteral("11.222.333/0001-81"));
}

TEST_F(RealisticInstallationHolds, ProductsWithAndWithoutSizesAndOneFactoryCodeOfTwoManufacturers)
{
    RealisticInstallation &r = installation();
    EXPECT_EQ(RealisticInstallation::productCode(9).size(), width("PRODUTO", "COD_DA_FABRICA"));
    EXPECT_EQ(RealisticInstallation::sharedCode().size(), width("PRODUTO", "COD_DA_FABRICA"));
    EXPECT_EQ(RealisticInstallation::sizedProductCode().size(), width("PRODUTO", "COD_DA_FABRICA"));
    // The inner query sorts the rows before list() joins them, so the text is expected as "2,3". A
    // third manufacturer with the code, or a second product of one of the two, would lengthen it.
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select list(COD_LINHA) from (select COD_LINHA from PRODUTO "
                                               "where COD_DA_FABRICA = ? order by COD_LINHA)"),
                          {RealisticInstallation::sharedCode()})
                  .toString(),
              QStringLiteral("2,3"));
    // A product is identified by manufacturer, class and sequence together; the factory code is
    // not unique, as the shared one shows.
    const ChaveProduto sized = r.sizedProduct();
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select SEQTAM from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?"),
                          {sized.linha, sized.classe, sized.seq})
                  .toInt(),
              1);
    // The grid has one TAMPRO row for each size title, all under the product's three-part key.
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select count(*) from TAMPRO where CODIGOFORNECEDOR = ? and CODIGOCLASSE = ? "
                                               "and SEQUENCIA = ?"),
                          {sized.linha, sized.classe, sized.seq})
                  .toInt(),
              RealisticInstallation::sizeTitles().size());
    // The counterpart without a grid: SEQTAM is 0 here and 1 for the sized product.
    const ChaveProduto plain = r.product(5);
    EXPECT_EQ(masterValue(dm(), QStringLiteral("select SEQTAM from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?"),
                          {plain.linha, plain.classe, plain.seq})
                  .toInt(),
              0);
}

TEST_F(RealisticInstallationHolds, OrdersStoredAsTheOrderWindowStoresThem)
{
    RealisticInstallation &r = installation();
    // Ten pieces at 100,00 make the 1000 expected below. The 5 and 3 percent are the defaults of
    // RealisticOrder, which this test leaves alone.
    const int pedido = r.addOrder(r.orderOfAThousand(7, RealisticInstallation::termCondition()));
    const QVariantList header{mainValue(dm(), QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"), {pedido}),
                              mainValue(dm(), QStringLiteral("select PERCOMREP from CAPPED where PEDIDO = ?"), {pedido}),
                              mainValue(dm(), QStringLiteral("select PERCOMVEN from CAPPED where PEDIDO = ?"), {pedido}),
                              mainValue(dm(), QStringLiteral("select CONDICAOPAGAMENTO from CAPPED where PEDIDO = ?"), {pedido}),
                              mainValue(dm(), QStringLiteral("select CODIGOVENDEDOR from CAPPED where PEDIDO = ?"), {pedido})};
    EXPECT_EQ(header.at(0).toDouble(), 1000.0);
    EXPECT_EQ(header.at(1).toDouble(), 5.0);
    EXPECT_EQ(header.at(2).toDouble(), 3.0);
    EXPECT_EQ(header.at(3).toString(), RealisticInstallation::termCondition());
    EXPECT_EQ(header.at(4).toInt(), r.salesPerson());

    // An item of the sized product, by size.
    RealisticOrder sized = r.orderOfAThousand(RealisticInstallation::kWithSizeGrids, RealisticInstallation::cashCondition());
    RealisticItem item;
    item.product = r.sizedProduct();
    item.price = QStringLiteral("129,90");
    item.tipo = QStringLiteral("A");
    // The array counts from 0 and the columns from 1: sizes[2] is stored in T3 and sizes[4] in T5.
    // The quantity is set separately and has to match their sum, 2 + 3 = 5.
    item.sizes[2] = 2;
    item.sizes[4] = 3;
    item.quantity = 5;
    item.colour = QStringLiteral("PRETO");
    // Replaces the ready-made item instead of adding to it, so the order's value is 5 x 129,90 =
    // 649,50 alone.
    sized.items = {item};
    const int second = r.addOrder(sized);
    EXPECT_GT(second, pedido);
    EXPECT_EQ(mainValue(dm(), QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"), {second}).toDouble(), 649.5);
    // In SQL a null in either column makes the whole sum null, which would read as 0, so this also
    // shows that both sizes were written.
    EXPECT_EQ(mainValue(dm(), QStringLiteral("select T3 + T5 from IMPPED where PEDIDO = ?"), {second}).toDouble(), 5.0);
}

} // namespace repquib::testing
