// Stock as a real installation holds it (the own company registered as REPRES row 1): lots
// imported from a worksheet (104) and typed in the lot maintenance (097), loaded by class
// and effectuated.
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_deletion.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/stock_import.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "stock/lot_maintenance.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/spreadsheets/sheet_run_fixture.h"

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

QStringList textRows(FbConnection &connection, const QString &sql)
{
    Statement select(connection, sql);
    select.exec();
    QStringList out;
    const int columns = static_cast<int>(sql.section(QStringLiteral(" from "), 0, 0).count(QLatin1Char(','))) + 1;
    while (select.next()) {
        QStringList fields;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = select.value(c);
            fields << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        out << fields.join(QLatin1Char('/'));
    }
    return out;
}

} // namespace

class RealisticStock : public RealisticInstallationTest {
protected:
    int orderOf(int manufacturer, const ChaveProduto &product, double quantity)
    {
        RealisticOrder order = installation().orderOfAThousand(manufacturer, RealisticInstallation::termCondition());
        order.items.front().product = product;
        order.items.front().quantity = quantity;
        return installation().addOrder(order);
    }
    // Runs 104 over a sheet of product code, total stock and one group of lot, expiry, quantity.
    QStringList import(const std::vector<QStringList> &lines)
    {
        SpreadsheetColumnMap map = stockColumnMap(dm());
        map.ensureRows();
        map.setColumn(1, 1);
        map.setColumn(2, 3);
        map.setColumn(3, 4);
        map.setColumn(4, 2);
        std::vector<QStringList> sheet{{"CODIGO", "TOTAL", "LOTE", "VENC", "QTD"}};
        sheet.insert(sheet.end(), lines.begin(), lines.end());
        const SpreadsheetGrid grid = sheetGrid(sheet);
        SheetRunControls controls;
        StockSheetImport run(dm(), grid);
        EXPECT_TRUE(controls.runFrom(2, run)) << controls.errors.join(QLatin1Char('\n')).toStdString();
        return controls.listed();
    }
    QStringList lots() { return textRows(dm().DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR, LOTE, CODPRO, ESTOQUE from LOTE order by ID")); }
};

// The own company is REPRES row 1. Imported lots of a factory code that manufacturers 2 and
// 3 share are one stock: written once, as the agency's (supplier 1), which the orders of
// both take, 30 for 40 ordered. A lot typed in 097 for supplier 1 serves manufacturer 4's
// order; manufacturer 5's own lot, his order.
TEST_F(RealisticStock, ImportedAndAgencyLotsServeEveryManufacturerAndASharedCodeIsOneStock)
{
    RealisticInstallation &r = installation();
    const int ofTwo = orderOf(2, r.sharedCodeProduct(2), 20);
    const int ofThree = orderOf(3, r.sharedCodeProduct(3), 20);
    const int ofFour = orderOf(4, r.product(4), 6);
    const int ofFive = orderOf(5, r.product(5), 8);

    const QString shared = RealisticInstallation::sharedCode();
    const QString five = RealisticInstallation::productCode(5);
    const QStringList listed = import({{shared, "", "LT-COMPARTILHADO", "01/02/2027", "30"},
                                       {five, "", "LT-CINCO", "01/03/2027", "20"},
                                       {"SEM-CADASTRO-000001", "", "LT-SEM", "01/04/2027", "4"}});
    const StockSharedCode sharedCode{shared,
                                     {QStringLiteral("2 - ") + RealisticInstallation::manufacturerName(2),
                                      QStringLiteral("3 - ") + RealisticInstallation::manufacturerName(3)}};
    EXPECT_EQ(listed, (QStringList{QStringLiteral("PRODUTO SEM-CADASTRO-000001 NÃO CADASTRADO - SEUS LOTES FORAM GRAVADOS"),
                                   stockSharedCodeLine(sharedCode), QStringLiteral("LOTES GRAVADOS: 3")}));
    EXPECT_TRUE(stockSharedCodeLine(sharedCode).contains(QStringLiteral("(097)")));
    EXPECT_TRUE(stockSharedCodeLine(sharedCode).contains(QStringLiteral("SEU ESTOQUE NO PRODUTO DA 2 - ")));
    // The code's 30 pieces are one stock: held by manufacturer 2's product alone, so that a sum
    // over the manufacturers counts them once.
    EXPECT_EQ(textRows(dm().DalmorQuibTransFB, QStringLiteral("select COD_LINHA, ESTOQUE from PRODUTO where COD_DA_FABRICA = '%1' "
                                                              "order by COD_LINHA").arg(shared)),
              (QStringList{QStringLiteral("2/30"), QStringLiteral("3/0")}));
    EXPECT_EQ(lots(), (QStringList{QStringLiteral("1/LT-COMPARTILHADO/") + shared + QStringLiteral("/30"),
                                   QStringLiteral("5/LT-CINCO/") + five + QStringLiteral("/20"),
                                   QStringLiteral("1/LT-SEM/SEM-CADASTRO-000001/4")}));

    const QString four = RealisticInstallation::productCode(4);
    LotMaintenance(dm()).grava({0, 1, QStringLiteral("LT-AGENCIA"), QDate(2027, 5, 1), 10, four, QStringLiteral("NF 4471")},
                               false);

    const CargaMontada carga = MontagemCarga(dm()).MontaCargaClasse({ofTwo, ofThree, ofFour, ofFive});
    const CargaEfetivada feita = EfetivacaoCarga(dm()).efetiva(carga.NomCar);
    ASSERT_EQ(feita.resultado, CargaEfetivada::Resultado::Efetivada);
    // The shared lot gives 20 to manufacturer 2's order and its last 10 to manufacturer 3's.
    QStringList shortages;
    for (const LinhaLote &row : feita.alocacao.TLote) {
        if (row.Lote == QLatin1String("FALTA") || row.Lote == QLatin1String("SEMLOTE"))
            shortages << row.Lote + QLatin1Char('/') + row.Produto + QLatin1Char('/') + QString::number(row.Carga);
    }
    EXPECT_EQ(shortages, QStringList{QStringLiteral("FALTA/") + shared + QStringLiteral("/10")});
    // Each order books what it took from the shared lot.
    EXPECT_EQ(textRows(dm().DalmorQuib, QStringLiteral("select PEDIDO, PRODUTO, LOTE, CARGA from LOTEEFETIVADO order by ID")),
              (QStringList{QStringLiteral("%1/%2/LT-COMPARTILHADO/20").arg(ofTwo).arg(shared),
                           QStringLiteral("%1/%2/LT-COMPARTILHADO/10").arg(ofThree).arg(shared),
                           QStringLiteral("%1/%2/LT-AGENCIA/6").arg(ofFour).arg(four),
                           QStringLiteral("%1/%2/LT-CINCO/8").arg(ofFive).arg(five)}));
    // So the second order, like the first, can no longer be deleted or replaced.
    for (const int pedido : {ofTwo, ofThree}) {
        EXPECT_EQ(OrderDeletion(dm()).refusal(pedido),
                  QStringLiteral("Pedido com BAIXA DO LOTE NA OREDEM DE CARGA. LOTE(S): LT-COMPARTILHADO (PRODUTO %1)").arg(shared))
            << pedido;
    }
    EXPECT_EQ(lots(), (QStringList{QStringLiteral("1/LT-COMPARTILHADO/") + shared + QStringLiteral("/0"),
                                   QStringLiteral("5/LT-CINCO/") + five + QStringLiteral("/12"),
                                   QStringLiteral("1/LT-SEM/SEM-CADASTRO-000001/4"),
                                   QStringLiteral("1/LT-AGENCIA/") + four + QStringLiteral("/4")}));
}

} // namespace repquib::testing
