// An order's figures stay one figure when its manufacturer's four-decimal switch changes, and
// an order with a posting keeps the value, discount and taxes it was posted with whatever
// calculates it again: the order window's calculation, an item saved, a load effectuated.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/item_save.h"
#include "orders/order_calculation.h"
#include "orders/order_loading.h"
#include "orders/order_switches.h"
#include "platform/report/report.h"
#include "platform/text_printer.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "printout/printout_fields.h"
#include "registrations/own_company.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "tests/figures/generated_orders.h"
#include "tests/finance/realistic_posting.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/printout/printed_order.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace repquib::testing {

namespace {

// The four figures an order keeps in its header, in ten-thousandths.
struct HeaderFigures {
    qint64 valorPedido = 0;
    qint64 totDes = 0;
    qint64 totIpi = 0;
    qint64 totSubTri = 0;
    bool operator==(const HeaderFigures &) const = default;
};

void PrintTo(const HeaderFigures &f, std::ostream *out)
{
    *out << f.valorPedido << " / " << f.totDes << " / " << f.totIpi << " / " << f.totSubTri << " (ten-thousandths)";
}

qint64 tenThousandths(double amount)
{
    return std::llround(amount * 10000);
}

// A figure as the screens and papers write it ("60,01", "R$ 60,01"), as the stored amount it
// stands for.
QString asWritten(QString text)
{
    return text.remove(QStringLiteral("R$")).trimmed();
}

QString money(double value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 2);
}

} // namespace

class KeptFigures : public RealisticPosting {
protected:
    void SetUp() override
    {
        RealisticPosting::SetUp();
        // Numbers print with the regional settings of a Brazilian computer.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The installation's files (the orders' copies, the printouts) in a folder of its own.
        qputenv("REPQUIB_HOME", m_folder.path().toUtf8());
        QDir(m_folder.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
    }

    // Two lines of 3 pieces at 10,0015: 30,0045 a line, so 60,00 with line totals of two
    // decimals and 60,01 with four. The first may carry 7,5 % of IPI, 0,7501 a piece.
    int twoLines(int manufacturer, const ChaveProduto &first, const ChaveProduto &second, const QString &ipi = QString())
    {
        RealisticOrder order;
        order.manufacturer = manufacturer;
        order.client = installation().client();
        order.salesPerson = installation().salesPerson();
        order.condition = RealisticInstallation::termCondition();
        for (const ChaveProduto &product : {first, second}) {
            RealisticItem item;
            item.product = product;
            item.price = QStringLiteral("10,0015");
            item.quantity = 3;
            order.items.push_back(item);
        }
        order.items.front().percIpi = ipi;
        return installation().addOrder(order);
    }

    HeaderFigures stored(int pedido)
    {
        Statement read(dm().DalmorQuib,
                       QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI from CAPPED where PEDIDO = ?"));
        read.exec({pedido});
        EXPECT_TRUE(read.next()) << pedido;
        return {tenThousandths(read.number(0)), tenThousandths(read.number(1)), tenThousandths(read.number(2)),
                tenThousandths(read.number(3))};
    }

    // The order window's "Calculo do pedido", with the manufacturer's switches as they stand.
    void calculate(int pedido)
    {
        const int manufacturer = value(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = :PEDIDO"),
                                       {{QStringLiteral("PEDIDO"), pedido}})
                                     .toInt();
        CalculationRequest request;
        request.recalculation.pedido = pedido;
        request.parEmp = readManufacturerFlags(dm(), manufacturer).text();
        request.recalculation.switches = calculationSwitches(request.parEmp);
        request.remark = QStringLiteral(".");
        const CalculationResult result = OrderCalculation(dm(), m_folder.path()).CalPedIDOClick(request);
        EXPECT_TRUE(result.done) << result.refusal.toStdString();
    }

    // The order's total as the order window shows it on opening the order (its header field
    // and its final screen), as its plain text prints it and as layout 4 prints it.
    QStringList shownAndPrinted(int pedido)
    {
        const LoadedOrder loaded = CarregaPedido(dm(), pedido);
        QStringList figures{asWritten(loaded.fields.ValTotPed), asWritten(loaded.LTotPed)};

        const QString textPath = m_folder.filePath(QStringLiteral("matricial.txt"));
        QFile::remove(textPath);
        {
            TextPrinter printer(textPrinterTarget(textPath));
            EXPECT_TRUE(ImprimeMatricial(dm(), pedido, QString(), printer));
        }
        QFile text(textPath);
        EXPECT_TRUE(text.open(QIODevice::ReadOnly));
        const QString printed = QStringDecoder("windows-1252").decode(text.readAll());
        figures << plainTextTotal(printed.split(QStringLiteral("\r\n")));

        PrintoutFields fields;
        fields.TipRel = 2;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.printDate = QDate(2026, 12, 12);
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        const QVariant manufacturer =
            value(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}});
        Statement(dm().DalmorQuibTransFB, QStringLiteral("update REPRES set TIPEND = 1 where CODIGO = ?")).exec({manufacturer});
        printOrder(dm(), pedido, fields, options);
        if (!prepared)
            return figures << QStringLiteral("not printed");
        const QString pdf = m_folder.filePath(QStringLiteral("pedido%1.pdf").arg(pedido));
        report::savePdf(*prepared, pdf);
        figures << asWritten(readPrintedOrder(*prepared, pdfWordBoxes(pdf)).total.text);
        return figures;
    }

    QTemporaryDir m_folder;
};

// The own company's orders (REPRES row 1) of 3 pieces at 10,0015 on two lines: switching to
// line totals of four decimals in the own company's window stores 60,01 where 60,00 was, as
// the window shows it and both papers print it; the order window's switch "sem IPI", which
// writes position 11 too, takes it back to 60,00. An order with a posting keeps its 60,00.
TEST_F(KeptFigures, TheFourDecimalSwitchStoresTheFiguresItShowsAndPrints)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const ChaveProduto first = r.addProduct(own, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                                            QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"),
                                            QStringLiteral("10,0015"));
    const ChaveProduto second = r.addProduct(own, QStringLiteral("QB-CADARCO-ENCER-120"),
                                             QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"),
                                             QStringLiteral("10,0015"));
    const int open = twoLines(own, first, second);
    const int posted = twoLines(own, first, second);
    ASSERT_EQ(stored(open).valorPedido, 600000);
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9001"), QStringLiteral("60,00"), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures postedFigures = stored(posted);

    const struct {
        const char *step;
        std::function<void()> change;
        double value;
    } steps[] = {
        {"four decimals in the own company's window",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, true); }); },
         60.01},
        {"the order window's \"sem IPI\"", [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::SI, true); }, 60.0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(stored(open).valorPedido, tenThousandths(step.value));
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(step.value)));
        EXPECT_EQ(stored(posted), postedFigures);
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, QStringLiteral("60,00")));
    }
}

// An order posted at the figures an earlier version stored (62,26 where its lines, 32,25 with
// their IPI and 30,00, now make 62,25; its IPI kept to four places) keeps them through the
// order window's calculation, an item saved into it and a load effectuated over it, and is
// shown and printed with them; an order without a posting takes its lines' 62,25 on the same
// roads.
TEST_F(KeptFigures, AnOrderWithAPostingKeepsTheFiguresItWasPostedWith)
{
    RealisticInstallation &r = installation();
    const int manufacturer = 4;
    const ChaveProduto second = r.addProduct(manufacturer, QStringLiteral("QB-PALMILHA-LTX-0042"),
                                             QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA"),
                                             QStringLiteral("10,0015"));
    const int posted = twoLines(manufacturer, r.product(manufacturer), second, QStringLiteral("7,5"));
    const int open = twoLines(manufacturer, r.product(manufacturer), second, QStringLiteral("7,5"));
    const HeaderFigures earlier{622600, 0, 22503, 0};
    for (const int pedido : {posted, open}) {
        Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTDES = ?, TOTIPI = ?, TOTSUBTRI = ? "
                                                  "where PEDIDO = ?"))
            .exec({62.26, 0.0, 2.2503, 0.0, pedido});
    }
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9002"), QStringLiteral("62,26"), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures lines{622500, 0, 22500, 0};

    const struct {
        const char *road;
        std::function<void()> run;
    } roads[] = {
        {"the order window's calculation",
         [&] {
             calculate(posted);
             calculate(open);
         }},
        {"an item saved, then the calculation",
         [&] {
             for (const int pedido : {posted, open}) {
                 ItemEntry entry;
                 entry.pedido = pedido;
                 entry.manufacturer = manufacturer;
                 entry.codLinha = second.linha;
                 entry.codClasse = second.classe;
                 entry.seqUsuario = second.seq;
                 entry.codDaFabrica = QStringLiteral("QB-PALMILHA-LTX-0042");
                 entry.descricao = QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA");
                 entry.unidade = QStringLiteral("PAR");
                 entry.valDig = QStringLiteral("10,0015");
                 entry.desconto = entry.percIpi = entry.subTri = QStringLiteral("0");
                 entry.quantity = 3;
                 entry.changeExisting = true;
                 EXPECT_TRUE(ItemSave(dm()).save(entry).saved);
                 EXPECT_EQ(stored(pedido).valorPedido, pedido == posted ? earlier.valorPedido : 0)
                     << "until the calculation";
                 calculate(pedido);
             }
         }},
        {"a load effectuated",
         [&] {
             const CargaMontada load = MontagemCarga(dm()).MontaCargaClasse({posted, open});
             EXPECT_EQ(EfetivacaoCarga(dm()).efetiva(load.NomCar).resultado, CargaEfetivada::Resultado::Efetivada);
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        road.run();
        EXPECT_EQ(stored(posted), earlier);
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, QStringLiteral("62,26")));
        EXPECT_EQ(stored(open), lines);
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, QStringLiteral("62,25")));
    }
}

} // namespace repquib::testing
