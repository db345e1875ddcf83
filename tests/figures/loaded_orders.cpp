/*
 * Builds the state that the short-load tests start from, using the program's own registration,
 * loading, posting and calculation code. A test registers sandals, turns them into calculated
 * orders, then has a load built, some of its lines lowered and the load effectuated, after which
 * the invoice can be posted through the window. The steps depend on that order, because each one
 * works on rows the previous one stored. The free functions below need only a database module and
 * an order number, and read figures back as text that tests can compare exactly.
 */
#include "tests/figures/loaded_orders.h"

#include "catalogue/product_associations.h"
#include "catalogue/product_record.h"
#include "catalogue/size_grids.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "data/option_flags.h"
#include "finance/invoice_posting_window_045.h"
#include "orders/order_calculation.h"
#include "orders/order_recalculation.h"
#include "printout/plain_text_printout.h"
#include "platform/question_dialog.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "stock/load_lists.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace repquib::testing {

void LoadedOrders::SetUp()
{
    KeptFigures::SetUp();
    // The own company's size grid, as 030 stores it.
    QStringList titles = RealisticInstallation::sizeTitles();
    // Fills the unused places up to kTitulos with a dot, so the grid is stored with a title in
    // each place.
    while (titles.size() < GradesTamanho::kTitulos)
        titles << QStringLiteral(".");
    ASSERT_TRUE(GradesTamanho(dm()).inclui(kOwn, 1, titles));
    // The handler captures this fixture, so it must not outlive it; TearDown takes it away.
    setQuestionHandler([this](const QString &text, bool) {
        questions << text;
        return Answer::Yes;
    });
}

void LoadedOrders::TearDown()
{
    // Cleared before the base class tears down, so no later question can reach this fixture's
    // list.
    setQuestionHandler({});
    KeptFigures::TearDown();
}

// Registers one product and returns its key, with the same price for sale, purchase and minimum.
// The description ends in the last two characters of the code, so QB-SANDALIA-COURO-36 gives "...
// DUP 36".
ChaveProduto LoadedOrders::sandal(int manufacturer, const QString &code, const QString &price)
{
    CamposProduto campos;
    campos.linha = manufacturer;
    campos.classe = RealisticInstallation::kClass;
    campos.codDaFabrica = code;
    campos.codBarra = QStringLiteral("7891234500028");
    campos.unidade = QStringLiteral("PAR");
    campos.precoVenda = price;
    campos.precoCompra = price;
    campos.precoMinimo = price;
    campos.descricao = QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO SALTO BLOCO 7CM TIRA DUP ") + code.right(2);
    campos.colecao = QStringLiteral("..");
    campos.perCom = QStringLiteral("10");
    const ChaveProduto key = ProdutoStore(dm()).inclui(campos);
    // Grid 1 is the number SetUp stores the own company's titles under.
    EXPECT_TRUE(TamanhosProduto(dm()).transfere(key, 1));
    return key;
}

RealisticItem LoadedOrders::item(const ChaveProduto &product, const QString &price, const QString &colour,
                                 std::initializer_list<std::pair<int, double>> pieces)
{
    RealisticItem typed;
    typed.product = product;
    typed.price = price;
    typed.colour = colour;
    typed.tipo = QStringLiteral("A");
    // The total is added up from the sizes and not passed in: 35 with 4 and 36 with 6 make 10.
    typed.quantity = 0;
    const QStringList titles = RealisticInstallation::sizeTitles();
    for (const auto &[size, count] : pieces) {
        // The position of the title is also the index into the sizes, so each size given must be a
        // title of the grid.
        const qsizetype at = titles.indexOf(QString::number(size));
        EXPECT_GE(at, 0) << size;
        typed.sizes[static_cast<std::size_t>(at)] = count;
        typed.quantity += count;
    }
    return typed;
}

int LoadedOrders::order(int manufacturer, std::vector<RealisticItem> items, int client, std::vector<double> cascade)
{
    RealisticOrder typed;
    typed.manufacturer = manufacturer;
    // Zero stands for "no client given" and falls back to the installation's client.
    typed.client = client != 0 ? client : installation().client();
    typed.salesPerson = installation().salesPerson();
    typed.condition = RealisticInstallation::termCondition();
    typed.date = QDate::currentDate();
    typed.items = std::move(items);
    typed.perComRep = 0;
    typed.orderCascade = std::move(cascade);
    const int pedido = installation().addOrder(typed);
    // Calculated before returning, so callers can compare the stored lines and header at once.
    calculate(pedido);
    return pedido;
}

QString LoadedOrders::loadShort(const QList<int> &orders, const QHash<QPair<int, int>, QString> &lowered)
{
    const CargaMontada built = MontagemCarga(dm()).MontaCargaClasse(orders);
    // The load must hold exactly the orders asked for, in the same sequence.
    EXPECT_EQ(built.pedidos, orders);
    mostraLinhasCarga(dm(), built.NomCar);
    Statement lines(dm().DalmorQuib, QStringLiteral("select ID, PEDIDO, ITEMPED from CARGA where DESCRICAONOMECARGA = ? "
                                                    "order by ID"));
    lines.exec({built.NomCar});
    int typed = 0;
    while (lines.next()) {
        // The key is the order number and the item number: {order, 1} with "8" lowers the first
        // item to 8 pieces. Lines without an entry keep their quantity.
        const auto found = lowered.constFind({lines.value(1).toInt(), lines.value(2).toInt()});
        if (found == lowered.cend())
            continue;
        // As the lines grid writes a quantity typed into it.
        const std::optional<QVariant> pieces = valorDigitado(QStringLiteral("CARGA"), QStringLiteral("QTDPED"), *found);
        EXPECT_TRUE(pieces.has_value()) << found->toStdString();
        EXPECT_TRUE(gravaQuantidadeCarga(dm(), lines.value(0).toInt(), pieces.value_or(QVariant())));
        ++typed;
    }
    // Without this count, a key that matches no line would be passed over and the load would go
    // out at full quantity.
    EXPECT_EQ(typed, lowered.size()) << "every line lowered is a line of the load";
    // Effectuated last, because the lowered quantities must already be in CARGA when the load is
    // carried into the orders.
    const CargaEfetivada done = EfetivacaoCarga(dm()).efetiva(built.NomCar);
    EXPECT_EQ(done.resultado, CargaEfetivada::Resultado::Efetivada);
    return built.NomCar;
}

// Drives the window by keyboard as a user would, one Enter per field. Each call opens a window of
// its own, so a second invoice for the same order starts from a fresh panel.
QString LoadedOrders::postInWindow(int pedido, const QString &delivered)
{
    TRepForDet045 window(dm());
    window.show();
    // Nothing is typed until the window sets JaFez to 1; a timeout fails the expectation.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
    settle(window);
    typeAndEnter(window, "NumPed", QString::number(pedido));
    EXPECT_TRUE(window.Tela3->isVisible());
    typeAndEnter(window, "ValEnt", delivered);
    // "Comissão do pedido", "Comissão do vendedor" and the condition as the panel offers them.
    for (QLineEdit *field : {window.ComPed, window.ComVen, window.ConPag}) {
        // Checks that the previous Enter moved the focus here, which proves the sequence of the
        // fields.
        EXPECT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        QTest::keyClick(field, Qt::Key_Return);
        settle(window);
    }
    EXPECT_TRUE(window.ValCom->hasFocus());
    // Read before the posting goes on, so it is the panel's own proposal: 20,00 for a delivery of
    // 200,00 on an order of 400,00 at 10 %.
    const QString proposed = window.ValCom->text();
    QTest::keyClick(window.ValCom, Qt::Key_Return);
    settle(window);
    QTest::keyClick(window.NotFis, Qt::Key_Return);
    settle(window);
    window.BitBtn2->click();
    settle(window);
    return proposed;
}

QStringList LoadedOrders::lines(int pedido)
{
    return itemLines(dm(), pedido);
}

QString LoadedOrders::header(int pedido)
{
    return headerFigures(dm(), pedido);
}

namespace {

// Writes a point as decimal sign whatever the locale, and a null column as 0.0000.
QString fourPlaces(const QVariant &value)
{
    return QString::number(value.toDouble(), 'f', 4);
}

} // namespace

QStringList itemLines(TDMTab &dm, int pedido)
{
    Statement rows(dm.DalmorQuib, QStringLiteral("select QTDTOTAL, PRECOUNITARIO, PRECOTOTAL from IMPPED where PEDIDO = ? "
                                                 "order by ITEM"));
    rows.exec({pedido});
    QStringList out;
    while (rows.next())
        out << fourPlaces(rows.value(0)) + QLatin1Char('/') + fourPlaces(rows.value(1)) + QLatin1Char('/') + fourPlaces(rows.value(2));
    return out;
}

// An order that does not exist gives an empty text, which differs from an order whose figures are
// all zero.
QString headerFigures(TDMTab &dm, int pedido)
{
    Statement row(dm.DalmorQuib, QStringLiteral("select VALORPEDIDO, TOTDES, QTDTOTAL from CAPPED where PEDIDO = ?"));
    row.exec({pedido});
    if (!row.next())
        return QString();
    return fourPlaces(row.value(0)) + QLatin1Char('/') + fourPlaces(row.value(1)) + QLatin1Char('/') + fourPlaces(row.value(2));
}

void calculateOn(TDMTab &dm, int pedido, const QString &copyFolder)
{
    const QVariant manufacturer =
        Statement(dm.DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?")).scalar({pedido});
    CalculationRequest request;
    request.recalculation.pedido = pedido;
    // Must be filled before the next line, which derives the switches from this same text.
    request.parEmp = readManufacturerFlags(dm, manufacturer.toInt()).text();
    request.recalculation.switches = calculationSwitches(request.parEmp);
    request.remark = QStringLiteral(".");
    const CalculationResult result = OrderCalculation(dm, copyFolder).CalPedIDOClick(request);
    EXPECT_TRUE(result.done) << result.refusal.toStdString();
}

// Opens QCapPed on the order first, because the plain text reader is given the module and no order
// number. The query is left open on that order.
QStringList loadMarks(TDMTab &dm, int pedido)
{
    dm.QCapPed.close();
    dm.QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
    dm.QCapPed.setParam(QStringLiteral("Pedido"), pedido);
    dm.QCapPed.open();
    QStringList marks;
    for (const QString &line : plainTextLines(readPlainTextOrder(dm, QString()), QLocale(QLocale::Portuguese, QLocale::Brazil))) {
        if (line.contains(QStringLiteral("CARREGADO")))
            marks << line.trimmed();
    }
    return marks;
}

} // namespace repquib::testing
