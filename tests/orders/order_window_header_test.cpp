// The header's parties and terms driven through the order window: the client change
// and its question, carriers and the final screen's fields stored as they are left,
// the sales person and the manufacturer load, the client's remark and history panels,
// the commission percentages, and a whole header saved and opened again.
#include "orders/order_window_037.h"
#include "data/schema.h"
#include "orders/central_order_mark.h"
#include "orders/pick_lists.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"
#include "tests/patience.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/user_input.h"
#include "ui/template/entry_colours.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;
using repquib::testing::ClickPlace;

namespace {

class OrderWindowHeaderTest : public ::testing::Test {
protected:
    OrderWindowHeaderTest()
    {
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        f.addClient(3, QStringLiteral("Loja Verde"), 0, 2);
        f.addClient(4, QStringLiteral("Loja Fechada"), 1, 2);
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
        f.setManufacturerFlags(5, OrderFixture::flagsWith({}));
        execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into TRANSP (CODIGO, DESCRICAO) values (8, 'RÁPIDO SUL')"));
        execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into TRANSP (CODIGO, DESCRICAO) values (9, 'ANDORINHA')"));
        manufacturerLookup.pick(5);
    }
    ~OrderWindowHeaderTest() override
    {
        setQuestionHandler({});
        if (window) {
            window->SitPed = 0;
            window->Image1Click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));
        }
    }

    void open()
    {
        window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->setTitleLine(QStringLiteral("Pedido: Loja Azul"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Opens a stored order the way a user does: its number typed and the field left.
    void openOrder(int pedido)
    {
        f.addOrder(pedido, 1, 5);
        execute(f.dm().DalmorQuib, QStringLiteral("update CAPPED set CODIGOVENDEDOR = 2 where PEDIDO = ?"), {pedido});
        open();
        edit("Pedido")->setText(QString::number(pedido));
        moveTo("CodigoVendedor");
        ASSERT_EQ(window->Cond, 1);
    }
    void quickHeader()
    {
        open();
        button("CapaRapida")->click();
        settle();
    }

    template <class T>
    T *find(const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *edit(const char *name) { return find<QLineEdit>(name); }
    QPushButton *button(const char *name) { return find<QPushButton>(name); }
    QString label(const char *name) { return find<QLabel>(name)->text(); }

    // The user tabbing into a field; the deferred exit of the field left runs.
    void moveTo(const char *name)
    {
        find<QWidget>(name)->setFocus(Qt::TabFocusReason);
        settle();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        if (!window->isActiveWindow())
            window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
    }
    // A click into the field and the keys typed, as a user types.
    void typeInto(const char *name, const QString &text)
    {
        clickAsUserAt(edit(name), pointIn(*edit(name), ClickPlace::Left)); // the screen is narrow: near its left
        settle();
        ASSERT_TRUE(edit(name)->hasFocus()) << name;
        typeAsUser(text);
    }
    // Every column of the order's header but its in-use mark, which opening the order sets.
    QStringList headerRow(int pedido)
    {
        QStringList columns;
        for (const ColumnDef &column : schemaTable(QStringLiteral("CAPPED")).columns) {
            if (column.name != QLatin1String("SEL"))
                columns << column.name;
        }
        Statement row(f.dm().DalmorQuib, QStringLiteral("select %1 from CAPPED where PEDIDO = ?").arg(columns.join(u',')));
        row.exec({pedido});
        QStringList values;
        if (row.next()) {
            for (int i = 0; i < columns.size(); ++i)
                values << columns.at(i) + (row.isNull(i) ? QStringLiteral(" null") : u'=' + row.value(i).toString());
        }
        return values;
    }
    void pickFirst(const char *f2Button)
    {
        find<QToolButton>(f2Button)->click();
        QWidget *list = find<QWidget>("TelaCon");
        ASSERT_TRUE(list->isVisible());
        QTest::keyClick(list->findChild<QTableWidget *>(QStringLiteral("GridCon")), Qt::Key_Return);
        settle();
    }

    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
    StandInLookup clientLookup{31, f.dm().QCli, QStringLiteral("select * from CLIENTE")};
    std::unique_ptr<TRepForDet037> window;
};

} // namespace

TEST_F(OrderWindowHeaderTest, RefusingTheClientChangeKeepsTheOrdersClientForTheNextSave)
{
    const struct {
        Answer answer;
        int stored;
        const char *title;
    } cases[] = {{Answer::Yes, 1, "Pedido: Loja Azul"},
                 {Answer::No, 3, "Pedido: Loja Verde"},
                 {Answer::Cancel, 3, "Pedido: Loja Verde"}};
    int pedido = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QStringList questions;
        setQuestionHandler([&](const QString &text, bool withCancel) {
            questions << text + (withCancel ? QStringLiteral(" +Cancel") : QString());
            return c.answer;
        });
        openOrder(++pedido);
        NoticeCatcher catcher;
        clientLookup.pick(3);
        button("TrocaCliente")->click();
        settle();
        EXPECT_EQ(clientLookup.inputs.last().value(QStringLiteral("ConAti")).toInt(), 1);
        EXPECT_EQ(questions, QStringList{QStringLiteral("VOCE VAI TROCAR O CLIENTE DO PEDIDO - ABORTA? +Cancel")});
        EXPECT_EQ(f.orderValue(pedido, QStringLiteral("CODIGOCLIENTE")).toInt(), c.stored);
        EXPECT_EQ(window->CodCli, c.stored);
        EXPECT_EQ(label("Label12"), QString::fromUtf8(c.title));
        EXPECT_EQ(catcher.notices.contains(QStringLiteral("TROCA DE CLIENTE EFETIVADA NO PEDIDO")),
                  c.answer != Answer::Yes);
        // The next save stores the client the window shows, never the one refused.
        button("GraCap")->click();
        settle();
        EXPECT_EQ(f.orderValue(pedido, QStringLiteral("CODIGOCLIENTE")).toInt(), c.stored);
        window->Image1Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));
        window.reset();
    }
}

TEST_F(OrderWindowHeaderTest, AnInactiveOrUnreadClientChangesNothing)
{
    openOrder(20);
    NoticeCatcher catcher;
    clientLookup.pick(4);
    button("TrocaCliente")->click();
    settle();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!")});
    clientLookup.fail();
    button("TrocaCliente")->click();
    settle();
    EXPECT_EQ(window->CodCli, 1);
    button("GraCap")->click();
    settle();
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CODIGOCLIENTE")).toInt(), 1);

    // An order with uncalculated changes is not left for another client.
    window->SitPed = 999;
    clientLookup.pick(3);
    button("TrocaCliente")->click();
    settle();
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("PEDIDO NÃO FOI CALCULADO"));
    EXPECT_EQ(window->CodCli, 1);
    EXPECT_EQ(edit("Pedido")->text(), QStringLiteral("20"));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CODIGOCLIENTE")).toInt(), 1);
}

TEST_F(OrderWindowHeaderTest, TheFinalScreensFieldsAreStoredAsTheyAreLeft)
{
    openOrder(20);
    window->MostraTela3();
    settle();
    NoticeCatcher catcher;

    moveTo("CodTra");
    edit("CodTra")->setText(QStringLiteral("7"));
    moveTo("Frete");
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("CÓDIGO INVÁLIDO!")});
    EXPECT_TRUE(edit("CodTra")->hasFocus());
    EXPECT_EQ(window->SitPed, 999);
    edit("CodTra")->setText(QStringLiteral("8"));
    moveTo("Frete");
    EXPECT_EQ(label("LTra"), QStringLiteral("RÁPIDO SUL"));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 8);
    moveTo("CodTra");
    edit("CodTra")->setText(QStringLiteral("0"));  // 0 keeps the stored carrier
    moveTo("Frete");
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 8);

    // The F2 buttons: carriers by name (ANDORINHA first), the payment forms in order.
    pickFirst("SpeedButton27");
    EXPECT_EQ(edit("CodTraRed")->text(), QStringLiteral("9"));
    EXPECT_EQ(label("LTraRed"), QStringLiteral("ANDORINHA"));
    moveTo("CondicaoPagamentoFinal");
    EXPECT_EQ(f.orderValue(20, QStringLiteral("REDESPACHE")).toInt(), 9);
    pickFirst("SpeedButton28");
    EXPECT_EQ(edit("ForPag")->text(), QStringLiteral("BOLETO"));
    moveTo("ObsPed");
    EXPECT_EQ(f.orderValue(20, QStringLiteral("FORMAPAGAMENTO")).toString(), QStringLiteral("BOLETO"));

    // CIF needs no re-dispatch carrier; the final payment condition mirrors the header's.
    moveTo("Frete");
    edit("Frete")->setText(QStringLiteral("CIF PAGO"));
    moveTo("CodTraRed");
    EXPECT_EQ(f.orderValue(20, QStringLiteral("FRETE")).toString(), QStringLiteral("CIF PAGO"));
    EXPECT_EQ(edit("CodTraRed")->text(), QStringLiteral("0"));
    EXPECT_TRUE(edit("CondicaoPagamentoFinal")->hasFocus());
    edit("CondicaoPagamentoFinal")->setText(QStringLiteral("28 DDL"));
    moveTo("ForPag");
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CONDICAOPAGAMENTO")).toString(), QStringLiteral("28 DDL"));
    EXPECT_EQ(edit("CondicaoPagamento")->text(), QStringLiteral("28 DDL"));

    // The remark is stored as it is typed.
    moveTo("ObsPed");
    QTest::keyClicks(find<QPlainTextEdit>("ObsPed"), QStringLiteral("FRÁGIL"));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("FRÁGIL"));
    EXPECT_EQ(catcher.notices.size(), 1);
}

TEST_F(OrderWindowHeaderTest, TheSalesPersonIsCheckedAndTheManufacturerLoadedWhenLeft)
{
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("update REPRES set CONCLI = 1 where CODIGO = 5"));
    f.addOrder(7, 3, 5);  // another client's order: client 1 has none at the manufacturer
    NoticeCatcher catcher;
    quickHeader();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("ESTE É O PRIMEIRO PEDIDO DESTE CLIENTE!!!!!")});
    EXPECT_EQ(edit("PedidoRep")->text(), QStringLiteral("58"));

    moveTo("CodigoVendedor");
    EXPECT_EQ(edit("CodigoVendedor")->text(), QStringLiteral("2"));  // the client's own, on a new order
    edit("CodigoVendedor")->setText(QStringLiteral("77"));
    moveTo("Comprador");
    EXPECT_TRUE(catcher.notices.contains(QStringLiteral("Registro Inexiste")));
    EXPECT_EQ(label("LR"), QStringLiteral("Calçados Sul"));
    edit("CodigoVendedor")->clear();
    moveTo("Comprador");
    EXPECT_EQ(edit("CodigoVendedor")->text(), QStringLiteral("0"));
    EXPECT_EQ(label("LV"), QString());

    // The Nr Bloco left empty takes the manufacturer's next one; the total its groups.
    moveTo("PedidoRep");
    edit("PedidoRep")->clear();
    moveTo("CondicaoPagamento");
    EXPECT_EQ(edit("PedidoRep")->text(), QStringLiteral("58"));
    moveTo("ValTotPed");
    edit("ValTotPed")->setText(QStringLiteral("1234567"));
    moveTo("GraCap");
    EXPECT_EQ(edit("ValTotPed")->text(), QStringLiteral("1.234.567,00"));
}

TEST_F(OrderWindowHeaderTest, AManufacturerWithTheDateSwitchGetsTheDateFieldAndItsSwitchRow)
{
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("delete from PAREMP"));
    f.addManufacturer(6, QStringLiteral("Botas Norte"), 3);
    f.setManufacturerFlags(6, OrderFixture::flagsWith({22, 25}));
    execute(f.dm().DalmorQuibTransFB,
            QStringLiteral("insert into CONPGT (REP, CODIGO, DESCRICAO, PRAZOMEDIO) values (6, 1, '30/60', '45')"));
    quickHeader();
    EXPECT_EQ(f.manufacturerFlags(5), QString(70, QLatin1Char('0')));
    EXPECT_TRUE(edit("DataEntrega")->isVisible());

    // The hidden manufacturer code changes; leaving the sales person loads it.
    edit("CodigoFornecedor")->setText(QStringLiteral("6"));
    moveTo("CodigoVendedor");
    moveTo("Comprador");
    EXPECT_EQ(label("LR"), QStringLiteral("Botas Norte"));
    EXPECT_EQ(window->CodRep, 6);
    EXPECT_TRUE(edit("DataEntregaD")->isVisible());
    EXPECT_FALSE(edit("DataEntrega")->isVisible());

    // On a new order the reference takes the payment condition's average term.
    edit("CondicaoPagamento")->setText(QStringLiteral("30/60"));
    moveTo("Referencia");
    EXPECT_EQ(edit("Referencia")->text(), QStringLiteral("45"));
}

TEST_F(OrderWindowHeaderTest, TheClientsRemarkIsShownEditedAndDeletedInItsPanel)
{
    execute(f.dm().DalmorQuib, QStringLiteral("insert into CLIOBS values (1, 5, 'Paga em dia', 'S', 'S')"));
    execute(f.dm().DalmorQuib, QStringLiteral("insert into CLIOBS values (1, 0, 'Cliente antigo', 'S', 'N')"));
    NoticeCatcher catcher;
    quickHeader();
    QWidget *panel = find<QWidget>("TelaCliObs");
    ASSERT_TRUE(panel->isVisible());
    auto *cliObs = find<QPlainTextEdit>("CliObs");
    EXPECT_EQ(cliObs->toPlainText(), QStringLiteral("Paga em dia"));
    EXPECT_EQ(find<QPlainTextEdit>("ObsPed")->toPlainText(), QStringLiteral("Paga em dia"));
    EXPECT_EQ(label("LRObs"), QStringLiteral("Calçados Sul"));

    cliObs->setPlainText(QStringLiteral("Paga adiantado"));
    find<QCheckBox>("Trans")->setChecked(false);
    button("GraCliObs")->click();
    settle();
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select TRANS from CLIOBS where CODIGO = 1 and CODREP = 5")),
              QStringLiteral("N"));
    button("DelCliObs")->click();
    settle();
    button("DelCliObs")->click();
    settle();
    EXPECT_EQ(catcher.notices, (QStringList{QStringLiteral("Registro ALTERADO"), QStringLiteral("Registro Excluído"),
                                            QStringLiteral("Registro inexiste!")}));
    button("CanCliObs")->click();
    settle();
    EXPECT_FALSE(panel->isVisible());

    // The general remark shows when the sales person is entered, once per order.
    moveTo("CodigoVendedor");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(cliObs->toPlainText(), QStringLiteral("Cliente antigo"));
    EXPECT_EQ(edit("Rep")->text(), QStringLiteral("0"));
    button("CanCliObs")->click();
    settle();
    moveTo("Comprador");
    moveTo("CodigoVendedor");
    EXPECT_FALSE(panel->isVisible());
}

// A client's remark that holds the mark of an empty text, as its registration stores one: the
// panel and the order's remark it is copied into show it empty; saved as it is, it stays the mark;
// typed into, it is stored as typed.
TEST_F(OrderWindowHeaderTest, AClientsRemarkHoldingAMarkShowsEmptyAndKeepsTheMarkUntilTypedInto)
{
    execute(f.dm().DalmorQuib, QStringLiteral("insert into CLIOBS values (1, 5, '..', 'S', 'S')"));
    const auto stored = [this] {
        return scalarOf(f.dm().DalmorQuib, QStringLiteral("select OBSERVACAO from CLIOBS where CODIGO = 1 and CODREP = 5"))
            .toString();
    };
    NoticeCatcher catcher;
    quickHeader();
    ASSERT_TRUE(find<QWidget>("TelaCliObs")->isVisible());
    auto *cliObs = find<QPlainTextEdit>("CliObs");
    EXPECT_EQ(cliObs->toPlainText(), QString());
    EXPECT_EQ(find<QPlainTextEdit>("ObsPed")->toPlainText(), QString());
    button("GraCliObs")->click();
    settle();
    EXPECT_EQ(stored(), QStringLiteral(".."));
    ASSERT_TRUE(cliObs->hasFocus());
    typeAsUser(QStringLiteral("FRAGIL"));
    button("GraCliObs")->click();
    settle();
    EXPECT_EQ(stored(), QStringLiteral("FRAGIL"));
}

TEST_F(OrderWindowHeaderTest, TheHistoryHandsItsPaymentConditionRemarkAndCarrierToTheOrder)
{
    f.addOrder(7, 1, 5);
    execute(f.dm().DalmorQuib,
            QStringLiteral("update CAPPED set DATAPEDIDO = ?, CONDICAOPAGAMENTO = '30/60', OBSERVACAO = 'frágil', "
                           "CODIGOTRANSPORTADORA = 8, FRETE = 'FOB' where PEDIDO = 7"),
            {QDate::currentDate().addMonths(-2)});
    QVariantMap printed;
    registerOperation(QStringLiteral("ImprimePedido"), WindowOpener([&printed](const QVariantMap &in) {
                          printed = in;
                          return QVariantMap();
                      }));
    openOrder(20);
    window->MostraTela3();
    settle();
    button("HistoricoCliente")->click();
    settle();
    ASSERT_TRUE(find<QWidget>("TelHis")->isVisible());
    EXPECT_EQ(window->SitPed, 999);
    auto *grid = find<QTableWidget>("DBGrid4");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("RÁPIDO SUL"));
    EXPECT_EQ(find<QPlainTextEdit>("DBMemo1")->toPlainText(), QStringLiteral("frágil"));

    button("SpeedButton47")->click();
    button("SpeedButton48")->click();
    button("SpeedButton68")->click();
    EXPECT_EQ(edit("CondicaoPagamento")->text(), QStringLiteral("30/60"));
    EXPECT_EQ(edit("CondicaoPagamentoFinal")->text(), QStringLiteral("30/60"));
    EXPECT_EQ(find<QPlainTextEdit>("ObsPed")->toPlainText(), QStringLiteral("frágil"));
    EXPECT_EQ(edit("CodTra")->text(), QStringLiteral("8"));
    EXPECT_EQ(edit("Frete")->text(), QStringLiteral("FOB"));
    EXPECT_EQ(label("LTra"), QStringLiteral("RÁPIDO SUL"));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CONDICAOPAGAMENTO")).toString(), QStringLiteral("30/60"));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("frágil"));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 8);
    EXPECT_EQ(f.orderValue(20, QStringLiteral("FRETE")).toString(), QStringLiteral("FOB"));

    button("SpeedButton50")->click();
    EXPECT_EQ(printed.value(QStringLiteral("Pedido")).toInt(), 7);
    EXPECT_EQ(printed.value(QStringLiteral("EmPdf")).toInt(), 0);
    EXPECT_EQ(f.dm().QCapPed.asInteger(QStringLiteral("PEDIDO")), 20);  // back on the window's order
    registerOperation(QStringLiteral("ImprimePedido"), nullptr);

    button("SpeedButton49")->click();
    settle();
    EXPECT_FALSE(find<QWidget>("TelHis")->isVisible());
    EXPECT_TRUE(find<QWidget>("ObsPed")->hasFocus());
}

// Earlier orders holding the marks of an empty text, "." as an order's header stores it and ".."
// as a registration does (a remark as the update brings it, with its line break): the history
// shows them empty, each take-over hands them over empty, and what is typed into the fields then
// is stored alone, never joined to a mark.
TEST_F(OrderWindowHeaderTest, TheHistoryShowsAndHandsOverMarksEmptyAndWhatIsTypedAfterIsStoredAlone)
{
    const struct {
        int pedido;
        const char *mark;
        const char *remark;
    } earlier[] = {{7, ".", "."}, {8, "..", "..\n"}};
    for (const auto &order : earlier) {
        f.addOrder(order.pedido, 1, 5);
        execute(f.dm().DalmorQuib,
                QStringLiteral("update CAPPED set DATAPEDIDO = ?, CONDICAOPAGAMENTO = ?, OBSERVACAO = ?, DATAENTREGA = ?, "
                               "DESMUL = ?, CODIGOTRANSPORTADORA = 8, FRETE = ? where PEDIDO = ?"),
                {QDate::currentDate().addMonths(-2), QString::fromLatin1(order.mark), QString::fromLatin1(order.remark),
                 QString::fromLatin1(order.mark), QString::fromLatin1(order.mark), QString::fromLatin1(order.mark),
                 order.pedido});
    }
    openOrder(20);
    window->MostraTela3();
    settle();
    NoticeCatcher catcher;
    const struct {
        const char *field;
        const char *column;
        const char *typed;
    } typing[] = {{"CondicaoPagamentoFinal", "CONDICAOPAGAMENTO", "28 DDL"}, {"Frete", "FRETE", "A COMBINAR"}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(earlier[row].mark);
        button("HistoricoCliente")->click();
        settle();
        auto *grid = find<QTableWidget>("DBGrid4");
        ASSERT_EQ(grid->rowCount(), 2);
        grid->setCurrentCell(row, 0);
        EXPECT_EQ(grid->item(row, 0)->text(), QString::number(earlier[row].pedido));
        for (const int column : {2, 3, 5})
            EXPECT_EQ(grid->item(row, column)->text(), QString()) << column;
        EXPECT_EQ(find<QPlainTextEdit>("DBMemo1")->toPlainText(), QString());

        button("SpeedButton47")->click();
        button("SpeedButton48")->click();
        button("SpeedButton68")->click();
        for (const char *field : {"CondicaoPagamento", "CondicaoPagamentoFinal", "Frete"})
            EXPECT_EQ(edit(field)->text(), QString()) << field;
        EXPECT_EQ(find<QPlainTextEdit>("ObsPed")->toPlainText(), QString());
        EXPECT_EQ(label("LTra"), QStringLiteral("RÁPIDO SUL"));
        for (const char *column : {"CONDICAOPAGAMENTO", "OBSERVACAO", "FRETE"})
            EXPECT_EQ(f.orderValue(20, QLatin1String(column)).toString(), QStringLiteral(".")) << column;

        // Closed, the remark has the keyboard: typed, it is stored as typed; so are the payment
        // condition and the freight, typed after a click into them and left.
        button("SpeedButton49")->click();
        settle();
        ASSERT_TRUE(find<QWidget>("ObsPed")->hasFocus());
        typeAsUser(QStringLiteral("FRAGIL"));
        EXPECT_EQ(f.orderValue(20, QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("FRAGIL"));
        for (const auto &t : typing) {
            typeInto(t.field, QString::fromLatin1(t.typed));
            moveTo("CodTraRed");
            EXPECT_EQ(f.orderValue(20, QLatin1String(t.column)).toString(), QLatin1String(t.typed));
        }
        EXPECT_EQ(edit("CondicaoPagamento")->text(), QStringLiteral("28 DDL"));
    }
    EXPECT_EQ(catcher.notices, QStringList());
}

// An earlier order without a registered carrier (code 0) and its freight ".": the history has
// no carrier and no freight to give, and the take-over stores the order's empty mark, never a null.
TEST_F(OrderWindowHeaderTest, TheCarrierTakeOverOfAnOrderWithoutACarrierStoresTheEmptyMark)
{
    f.addOrder(7, 1, 5);
    execute(f.dm().DalmorQuib,
            QStringLiteral("update CAPPED set DATAPEDIDO = ?, CODIGOTRANSPORTADORA = 0, FRETE = '.' where PEDIDO = 7"),
            {QDate::currentDate().addMonths(-2)});
    openOrder(20);
    window->MostraTela3();
    settle();
    button("HistoricoCliente")->click();
    settle();
    ASSERT_EQ(find<QTableWidget>("DBGrid4")->rowCount(), 1);
    button("SpeedButton68")->click();
    EXPECT_EQ(edit("Frete")->text(), QString());
    const QVariant frete = f.orderValue(20, QStringLiteral("FRETE"));
    EXPECT_FALSE(frete.isNull());
    EXPECT_EQ(frete.toString(), QStringLiteral("."));
    EXPECT_EQ(f.orderValue(20, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 0);
    button("SpeedButton49")->click(); // the history closed, the window may close
    settle();
    EXPECT_FALSE(find<QWidget>("TelHis")->isVisible());
}

TEST_F(OrderWindowHeaderTest, TheAdjustmentPanelStoresTheCommissionsAnEmptyOneAsZero)
{
    open();
    NoticeCatcher catcher;
    button("AjustaCapa")->click();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!")});
    window->Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));

    execute(f.dm().DalmorQuibTransFB, QStringLiteral("update REPRES set TIPORELATORIO = 6 where CODIGO = 5"));
    openOrder(20);
    execute(f.dm().DalmorQuib, QStringLiteral("update CAPPED set PERCOMREP = 4.5 where PEDIDO = 20"));
    button("AjustaCapa")->click();
    settle();
    QWidget *panel = find<QWidget>("Pajuste");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(edit("PerComRep")->text(), QStringLiteral("4,500"));
    EXPECT_EQ(edit("PerComVen")->text(), QStringLiteral("0,000"));
    EXPECT_EQ(find<QComboBox>("TipRel")->currentIndex(), 6);

    edit("PerComVen")->setText(QStringLiteral("7"));
    edit("PerComRep")->setFocus(Qt::TabFocusReason);
    edit("PerComRep")->clear();
    QTest::keyClick(edit("PerComRep"), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(f.orderValue(20, QStringLiteral("PERCOMREP")).toDouble(), 0.0);
    EXPECT_EQ(f.orderValue(20, QStringLiteral("PERCOMVEN")).toDouble(), 7.0);
    EXPECT_EQ(catcher.notices.size(), 1);
}

TEST_F(OrderWindowHeaderTest, AWholeHeaderFilledThroughTheWindowIsSavedAndOpenedUnchanged)
{
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into CONPGT (REP, CODIGO, DESCRICAO) values (5, 1, '30/60/90')"));
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into PREPRO (LINHA, CLASSE, SEQ, REFERENCIA, PRECO) "
                                                     "values (5, 1, 1, 'TAB-A', 10)"));
    quickHeader();
    const QString pedido = edit("Pedido")->text();
    moveTo("DataEntrega");
    edit("DataEntrega")->setText(QStringLiteral("MARÇO"));
    moveTo("Comprador");
    edit("Comprador")->setText(QStringLiteral("Paula"));
    moveTo("OrdCom");
    edit("OrdCom")->setText(QStringLiteral("OC-9"));
    moveTo("CondicaoPagamento");
    pickFirst("SpeedButton2");
    moveTo("Referencia");
    pickFirst("SpeedButton7");
    moveTo("ValTotPed");
    edit("ValTotPed")->setText(QStringLiteral("1500,5"));
    moveTo("GraCap");

    const char *fields[] = {"CodigoVendedor", "DataEntrega", "Comprador", "OrdCom", "PedidoRep",
                            "CondicaoPagamento", "Referencia", "ValTotPed", "DataPedido"};
    QStringList before;
    for (const char *name : fields)
        before << edit(name)->text();
    EXPECT_EQ(before.at(5), QStringLiteral("30/60/90"));
    EXPECT_EQ(before.at(6), QStringLiteral("TAB-A"));
    EXPECT_EQ(before.at(7), QStringLiteral("1.500,50"));
    button("GraCap")->click();
    settle();
    f.addItem(pedido.toInt()); // a quick header left without items would go
    window->Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));

    NoticeCatcher catcher;
    open();
    edit("Pedido")->setText(pedido);
    moveTo("CodigoVendedor");
    // Its item was saved and never calculated: it says so as it opens.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    QStringList after;
    for (const char *name : fields)
        after << edit(name)->text();
    // The item's save set the typed total aside until the order's calculation.
    before[7] = QStringLiteral("0,00");
    EXPECT_EQ(after, before);
}

TEST_F(OrderWindowHeaderTest, TheItemsReferenceListShowsTheProductsPriceTables)
{
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into PREPRO (LINHA, CLASSE, SEQ, REFERENCIA, PRECO) "
                                                     "values (5, 1, 1, 'TAB-B', 10)"));
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into PREPRO (LINHA, CLASSE, SEQ, REFERENCIA, PRECO) "
                                                     "values (5, 1, 2, 'OUTRA', 12)"));
    quickHeader();
    window->abreReferenciasItem({1, 1});
    QWidget *list = find<QWidget>("TelaCon");
    ASSERT_TRUE(list->isVisible());
    auto *grid = list->findChild<QTableWidget *>(QStringLiteral("GridCon"));
    ASSERT_EQ(grid->rowCount(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(edit("ReferenciaItem")->text(), QStringLiteral("TAB-B"));
}

// A new order for a client saved without a contact, started by the quick header or by leaving
// the number field empty: its texts show no mark, what is typed is stored as typed, and what is
// left untouched is stored as proposed (the quick header proposes the mark of an empty text, the
// number field left empty starts from empty fields).
TEST_F(OrderWindowHeaderTest, ANewOrdersHeaderShowsNoMarksAndStoresWhatIsTyped)
{
    execute(f.dm().DalmorQuib, QStringLiteral("update CLIENTE set CONTATO = '..' where CODIGO = 1"));
    const struct {
        bool quick;
        const char *untouched;
    } starts[] = {{true, "."}, {false, ""}};
    for (const auto &start : starts) {
        const bool quick = start.quick;
        SCOPED_TRACE(quick ? "quick header" : "number left empty");
        if (quick) {
            quickHeader();
        } else {
            open();
            moveTo("Pedido");
            moveTo("DataPedido");
            ASSERT_EQ(window->Cond, 0);
            moveTo("CodigoVendedor");
            find<QToolButton>("SpeedButton3")->click(); // the manufacturer
            settle();
        }
        const QString pedido = edit("Pedido")->text();
        typeInto("Comprador", QStringLiteral("JOAO"));
        for (const char *name : {"DataEntrega", "OrdCom", "CondicaoPagamento", "Referencia"})
            EXPECT_EQ(edit(name)->text(), QString()) << name;
        typeInto("OrdCom", QStringLiteral("OC77"));
        typeInto("DataEntrega", QStringLiteral("15 DIAS"));
        EXPECT_EQ(edit("Comprador")->text(), QStringLiteral("JOAO"));
        button("GraCap")->click();
        settle();
        EXPECT_EQ(f.orderValue(pedido.toInt(), QStringLiteral("COMPRADOR")).toString(), QStringLiteral("JOAO"));
        EXPECT_EQ(f.orderValue(pedido.toInt(), QStringLiteral("ORDCOM")).toString(), QStringLiteral("OC77"));
        EXPECT_EQ(f.orderValue(pedido.toInt(), QStringLiteral("DATAENTREGA")).toString(), QStringLiteral("15 DIAS"));
        EXPECT_EQ(f.orderValue(pedido.toInt(), QStringLiteral("CONDICAOPAGAMENTO")).toString(), QLatin1String(start.untouched));
        f.addItem(pedido.toInt()); // a quick header left without items would go
        window->Image1Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));
        window.reset();
    }
}

// A new order stored by "GRAVA >> ITENS", its final screen's freight and payment form clicked into
// and left as they are: they keep the mark of the new row, and the payment form leaves the order
// as it was calculated.
TEST_F(OrderWindowHeaderTest, ANewOrdersFreightAndPaymentFormPassedUnchangedKeepTheirMark)
{
    NoticeCatcher catcher;
    quickHeader();
    const int pedido = edit("Pedido")->text().toInt();
    button("GraCapItem")->click();
    settle();
    ASSERT_EQ(f.orderValue(pedido, QStringLiteral("FORMAPAGAMENTO")).toString(), QStringLiteral("."));
    window->MostraTela3();
    settle();
    window->SitPed = 0;
    for (const char *name : {"ForPag", "ObsPed"}) {
        clickAsUser(find<QWidget>(name));
        settle();
    }
    EXPECT_EQ(window->SitPed, 0) << "the payment form changed nothing";
    for (const char *name : {"Frete", "CodTra"}) {
        clickAsUserAt(edit(name), pointIn(*edit(name), ClickPlace::Left));
        settle();
    }
    EXPECT_EQ(f.orderValue(pedido, QStringLiteral("FRETE")).toString(), QStringLiteral("."));
    EXPECT_EQ(f.orderValue(pedido, QStringLiteral("FORMAPAGAMENTO")).toString(), QStringLiteral("."));
    EXPECT_EQ(catcher.notices, QStringList());
    f.addItem(pedido); // a quick header left without items would go
}

// An order of the central office whose texts hold the marks of empty texts (or none), opened and
// its header passed field by field and saved as it is: nothing asked, no column changed.
TEST_F(OrderWindowHeaderTest, AnOrderOfTheCentralOfficeWithMarksPassedUnchangedChangesNothingAndAsksNothing)
{
    f.addOrder(20, 1, 5);
    execute(f.dm().DalmorQuib, QStringLiteral("update CAPPED set CODIGOVENDEDOR = 2, COMPRADOR = '..', ORDCOM = '..', "
                                              "CONDICAOPAGAMENTO = '..', REFERENCIA = null, DATAENTREGA = '.', "
                                              "COLECAO = '..', PEDIDOVENDEDOR = 77, BORDERO = 2 where PEDIDO = 20"));
    execute(f.dm().DalmorQuib, QStringLiteral("insert into PEDCEN (PEDIDO) values (20)"));
    const QStringList before = headerRow(20);
    QStringList asked;
    setQuestionHandler([&asked](const QString &text, bool) {
        asked << text;
        return Answer::Yes;
    });
    open();
    edit("Pedido")->setText(QStringLiteral("20"));
    moveTo("CodigoVendedor");
    ASSERT_EQ(window->Cond, 1);
    for (const char *name : {"DataEntrega", "Comprador", "OrdCom", "CondicaoPagamento", "Referencia"})
        EXPECT_EQ(edit(name)->text(), QString()) << name << " shows its mark as nothing";
    for (const char *name : {"DataPedido", "DataEntrega", "Comprador", "OrdCom", "PedidoRep", "CondicaoPagamento",
                             "Referencia", "ValTotPed", "GraCap"})
        moveTo(name);
    button("GraCap")->click();
    settle();
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(headerRow(20), before);
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from PEDCEN where PEDIDO = 20")).toInt(), 1);
}

// An order of the central office that holds none in the header's numbers, date and texts beside
// the marks of empty texts (as a copy of the central office's own tables may), opened and its
// header passed field by field and saved as it is: nothing shown or asked, no column of its row
// changed, and it stays the central office's. Opened again and a text holding none and one
// holding a mark typed into: those two store what was typed, the rest stays, and the user is
// asked once whether it becomes this computer's order.
TEST_F(OrderWindowHeaderTest, AnOrderOfTheCentralOfficeWithNullsPassedUnchangedKeepsItsWholeRow)
{
    f.addOrder(20, 1, 5);
    execute(f.dm().DalmorQuib,
            QStringLiteral("update CAPPED set CODIGOVENDEDOR = null, PEDSEQREP = null, DATAPEDIDO = null, "
                           "DATAENTREGA = null, COMPRADOR = null, ORDCOM = '.', CONDICAOPAGAMENTO = '..', "
                           "REFERENCIA = null, COLECAO = null, PEDIDOVENDEDOR = 77, BORDERO = 2 where PEDIDO = 20"));
    execute(f.dm().DalmorQuib, QStringLiteral("insert into PEDCEN (PEDIDO) values (20)"));
    const QStringList before = headerRow(20);
    QStringList asked;
    setQuestionHandler([&asked](const QString &text, bool) {
        asked << text;
        return Answer::No;
    });
    NoticeCatcher catcher;
    const auto openOrder20 = [this] {
        open();
        edit("Pedido")->setText(QStringLiteral("20"));
        moveTo("CodigoVendedor");
        ASSERT_EQ(window->Cond, 1);
    };
    openOrder20();
    EXPECT_EQ(edit("CodigoVendedor")->text(), QStringLiteral("0")) << "no sales person";
    for (const char *name : {"DataPedido", "CodigoVendedor", "DataEntrega", "Comprador", "OrdCom", "PedidoRep",
                             "CondicaoPagamento", "Referencia", "ValTotPed", "GraCap"})
        moveTo(name);
    button("GraCap")->click();
    settle();
    EXPECT_EQ(catcher.notices, QStringList());
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(headerRow(20), before);
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from PEDCEN where PEDIDO = 20")).toInt(), 1);
    window->Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));
    window.reset();

    openOrder20();
    typeInto("Comprador", QStringLiteral("JOAO"));
    typeInto("OrdCom", QStringLiteral("OC77"));
    button("GraCap")->click();
    settle();
    EXPECT_EQ(asked, QStringList{centralOrderChangedQuestion()});
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("COMPRADOR null"), QStringLiteral("COMPRADOR=JOAO"));
    expected.replaceInStrings(QStringLiteral("ORDCOM=."), QStringLiteral("ORDCOM=OC77"));
    EXPECT_EQ(headerRow(20), expected);
}

// A sales person that does not exist, refused as the user clicks into the buyer; the notice
// dismissed by a click into the purchase order, a key typed as it fades and one once it is gone:
// one notice, and both keys in the field that shows the focus. The refused code keeps the keyboard
// (leaving it again would only refuse it again) and shows it; the purchase order, clicked, neither
// shows the focus nor gets a key.
TEST_F(OrderWindowHeaderTest, ARefusedSalesPersonKeepsTheKeyboardShowsItAndTakesTheKeys)
{
    quickHeader();
    moveTo("CodigoVendedor");
    edit("CodigoVendedor")->setText(QStringLiteral("77"));
    NoticeCatcher catcher;
    catcher.closes = false;
    // The fields painted as having the keyboard, at each moment the user could look.
    const auto shownFocused = [this] {
        QStringList painted;
        for (const char *name : {"CodigoVendedor", "Comprador", "OrdCom"}) {
            if (edit(name)->palette().color(QPalette::Base) == kFocusedEntry)
                painted << QLatin1String(name);
        }
        return painted;
    };
    QStringList whileNoticeShows;
    QStringList afterTheClick;
    OnNextNotice user([&] {
        whileNoticeShows = shownFocused();
        clickAsUserAt(edit("OrdCom"), pointIn(*edit("OrdCom"), ClickPlace::Left));
        afterTheClick = shownFocused();
        typeAsUser(QStringLiteral("5"));
    });
    clickAsUserAt(edit("Comprador"), pointIn(*edit("Comprador"), ClickPlace::Left));
    settle();
    settle();
    typeAsUser(QStringLiteral("6"));
    settle();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Registro Inexiste")});
    EXPECT_TRUE(edit("CodigoVendedor")->hasFocus());
    EXPECT_EQ(edit("CodigoVendedor")->text(), QStringLiteral("7756"));
    EXPECT_EQ(edit("OrdCom")->text(), QString());
    EXPECT_EQ(whileNoticeShows, QStringList{QStringLiteral("CodigoVendedor")}) << "never the buyer clicked";
    EXPECT_EQ(afterTheClick, QStringList{QStringLiteral("CodigoVendedor")});
    EXPECT_EQ(shownFocused(), QStringList{QStringLiteral("CodigoVendedor")});
}
