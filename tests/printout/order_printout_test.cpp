// The order printout end to end: the fixture order printed through the builder, the
// PDF read back with pdftotext.
#include "data/dmtab.h"
#include "platform/data_folder.h"
#include "printout/layout_dispatch.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_error.h"
#include "printout/printout_folder.h"
#include "printout/report_data_module.h"
#include "tests/notice_catcher.h"
#include "tests/printout/printout_fixture.h"
#include "ui/template/window_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace repquib::testing {

namespace {

// Follows an order from the choice of its layout to the text a reader finds in the PDF. Two tests
// check the layout table and the file name alone. The rest share one fixture: they add items or
// change single database columns first, then print, then read the PDF's text or the values that
// printing left in the shared `fields`. This fixed moment makes the file names predictable.
const QDateTime kMoment(QDate(2026, 12, 11), QTime(7, 30, 15));

// The row is the type and the column the address flag. Types whose two columns agree do not depend
// on the flag, which the third expectation uses.
TEST(LayoutDispatch, ThirteenTypesByAddressFlag)
{
    // type: layout with flag 0, with flag 1
    const int table[13][2] = {{1, 2},  {21, 22}, {5, 4},   {3, 3},   {8, 8},   {7, 6},  {9, 9},
                              {10, 11}, {13, 12}, {19, 18}, {15, 14}, {16, 17}, {20, 20}};
    for (int type = 0; type < 13; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(layoutFor(type, 0), table[type][0]);
        EXPECT_EQ(layoutFor(type, 1), table[type][1]);
        // With flag 2, type 3 {3, 3} still gets layout 3, while type 0 {1, 2} has nothing to
        // choose by and gets 0, the answer for no layout.
        const bool single = table[type][0] == table[type][1];
        EXPECT_EQ(layoutFor(type, 2), single ? table[type][0] : 0) << "a flag that is neither 0 nor 1";
    }
    // The types run from 0 to 12; the neighbours on both sides get 0 instead of reading past the
    // table.
    EXPECT_EQ(layoutFor(-1, 0), 0);
    EXPECT_EQ(layoutFor(13, 0), 0);
}

TEST(PdfName, FixedStampWhateverTheRegionalSettings)
{
    // The default locale belongs to the whole process, so it is kept here and set back below;
    // otherwise the tests that run later would format with United States settings.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The stamp is day, month, year, hour, minute and second without separators: 11 12 2026 07 30
    // 15. A name that followed the locale would put the month first here.
    EXPECT_EQ(pdfBaseName(1234, kMoment), QStringLiteral("P1234_11122026073015"));
    QLocale::setDefault(before);
}

// Adds one way to print order 1234 to a file. `fields` outlives each call, so a test can read the
// file name, folder and client code after printing, and a value set before a call is still there
// when it starts.
class OrderPrintout : public PrintoutFixture {
protected:
    // Returns the path of the PDF written, or an empty string when the type has no layout for the
    // order's address flag.
    QString printPdf(int tipRel = 0)
    {
        // 9 asks for a file. The preview test below leaves this unset and hands over a callback
        // instead.
        fields.EmPdf = 9;
        fields.TipRel = tipRel;
        PrintoutOptions options;
        // The two dates differ on purpose: `now` goes into the file name (11122026...),
        // `printDate` into the "Impresso em" line (12/12/2026), so a mix-up of the two shows.
        options.now = kMoment;
        options.printDate = QDate(2026, 12, 12);
        return printOrder(dm(), 1234, fields, options);
    }
};

TEST_F(OrderPrintout, LayoutOnePrintsHeaderItemsAndTotals)
{
    // Three lines of 12 pieces, SAND-101 to SAND-103, give the 36 expected at "Tot.Itens:".
    addItems(3);
    const QString path = printPdf();
    EXPECT_EQ(path, QDir(userFolder() + QStringLiteral("/Email")).filePath(QStringLiteral("P1234_11122026073015.pdf")));
    // The name is handed on without its folder or the .pdf ending; the folder is in SCaminho.
    EXPECT_EQ(fields.SArquivo, QStringLiteral("P1234_11122026073015"));
    EXPECT_EQ(fields.SCaminho, QDir::cleanPath(userFolder() + QStringLiteral("/Email")));
    const QString text = pdfText(path);
    // Each item: 12 at 49,90 less 8 % (3,992) with 5 % of IPI (2,495) is 48,403 a piece, 580,84
    // a line; the three come to 1.796,40 gross and 1.742,52 in lines, 89,82 of them IPI, so
    // 1.652,70 without it and 143,70 off the gross. The order's 5 % and 3 % are taken from that
    // 1.652,70: 82,64 (82,635 to the cent) and 47,10, so 129,74 off; 273,44 of discount in all,
    // 1.522,96 without taxes and 1.612,78 with them.
    for (const char *expected : {"Quib Representações", "A77 - Loja Bela Vista Ltda", "Bela Vista", "Rua das Flores",
                                 "Caxias do Sul", "12.345.678/0001-90", "Transportes Serra Azul", "Marina Costa",
                                 "1234", "889", "11/12/2026", "Simples Nacional", "nfe@belavista.com.br",
                                 "SAND-101", "SAND-103", "Sandália couro", "Preto 2", "49,90", "48,403", "580,84",
                                 "8,000", "Tot.Itens:", "36", "Tot.Bruto:", "1.796,40", "Tot.Desc.:", "273,44",
                                 "Tot.Sem Imp.:", "1.522,96", "Tot.de Ipi:", "89,82", "Imp.:", "1.612,78",
                                 "5% 3% = 129,74", "30/60/90", "Entregar pela manhã", "Impresso em: 12/12/2026",
                                 "Pagina 1 de 1"}) {
        // The search covers the whole text, so it proves that a value prints, not where it stands
        // on the page.
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The sizes of grids 1 and 3 head the table; the others stay blank; no placeholders.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A\\s+P\\s+M\\s+G\\s+GG\\s+XG"))));
    // The gaps between columns vary in the extracted text, so the sizes are matched in order with
    // any white space between them.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("C\\s+34\\s+35\\s+36"))));
    EXPECT_FALSE(text.contains(QStringLiteral("GG/GG")));
    EXPECT_FALSE(text.contains(QStringLiteral("EU SOU O BOM")));
    EXPECT_FALSE(text.contains(QStringLiteral("senha-secreta")));
    EXPECT_EQ(pdfPages(path), 1);
}

TEST_F(OrderPrintout, LongOrderContinuesOnASecondPage)
{
    addItems(20);
    const QString path = printPdf();
    // Must stop the test on another page count, because the checks below index the second page
    // directly.
    ASSERT_EQ(pdfPages(path), 2);
    // pdftotext ends a page with a form feed, so the pieces of the split are the pages in order.
    const QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Pagina 1 de 2")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Pagina 2 de 2")));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Raz.Social:")));
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("Raz.Social:"))) << "the title prints once";
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("Telef.:"))) << "page objects print on page 1 only";
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Cor/Tamanho"))) << "the size table heads every page";
    // The totals follow the last item, so with 20 items they move to page 2 together with
    // SAND-120, the twentieth code counted from SAND-101.
    EXPECT_FALSE(pages.at(0).contains(QStringLiteral("Tot.Bruto:")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Tot.Bruto:")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("SAND-120")));
}

TEST_F(OrderPrintout, AddressFlagPicksLayoutOneOrTwo)
{
    struct Case {
        const char *billing;
        const char *delivery;
        int tipEnd;
        int layout;
    };
    // The first three rows have no delivery street of their own, empty in either form or equal to
    // the client's street, and get layout 2 although TIPEND is 0. With "Av. Brasil" TIPEND
    // decides: 0 gives layout 1, 1 gives layout 2, and 2 gives none.
    const Case cases[] = {{"..", "..", 0, 2},
                          {"", "", 0, 2},
                          {"Rua das Flores", "Rua das Flores", 0, 2},
                          {"..", "Av. Brasil", 0, 1},
                          {"..", "Av. Brasil", 1, 2},
                          {"..", "Av. Brasil", 2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delivery);
        // The rows stay changed from one case to the next, so each case writes all three columns.
        update(QStringLiteral("CLIENTE"), QStringLiteral("RUACOB"), QString::fromUtf8(c.billing));
        update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"), QString::fromUtf8(c.delivery));
        update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), c.tipEnd);
        // The loading step is called directly here, without printOrder, so the test opens the
        // order's query itself.
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = 1234")});
        dm().QCapPed.open();
        fields.TipRel = 0;
        EXPECT_EQ(CarregaDadosPedido(dm(), fields).layout, c.layout);
    }
}

TEST_F(OrderPrintout, LayoutTwoAndThreePrintTheSameOrder)
{
    addItems(2);
    // A delivery street of its own lets TIPEND choose the layout. Without it both prints would
    // come out on layout 2 and comparing them would prove nothing.
    update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"), QStringLiteral("Av. Brasil"));
    const QString one = pdfText(printPdf(0));
    update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), 1);
    const QString two = pdfText(printPdf(0));
    EXPECT_TRUE(two.contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
    EXPECT_EQ(one, two) << "both address flags print the same texts; neither prints the delivery address";
    EXPECT_FALSE(one.contains(QStringLiteral("Av. Brasil")));

    update(QStringLiteral("CLIENTE"), QStringLiteral("CIDADEENT"), QStringLiteral("Bento Gonçalves"));
    // Type 3 has layout 3 under both flags, so the TIPEND of 1 left from above does not matter.
    const QString path = printPdf(3);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // The output is complete once pdfinfo has ended. If the tool cannot start, the output is empty
    // and the size check fails.
    info.waitForFinished();
    // pdfinfo reports points, 72 to the inch of 25.4 mm: 297 mm is 841.89 and 220 mm is 623.62.
    // The pattern takes either neighbouring whole number for each.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12][.\\d]* x 62[34][.\\d]* pts"))))
        << "landscape 297 x 220";
    const QString three = pdfText(path);
    // Two lines of 580,84: 1.161,68, of which 59,88 IPI; the order's 5 % and 3 % take 55,09 and
    // 31,40 off the 1.101,80 left, so the order comes to 1.075,19.
    for (const char *expected : {"End.Entrega:", "Av. Brasil", "Bento Gonçalves", "End.Cobrança:", "A77 - Loja Bela Vista Ltda",
                                 "SAND-102", "580,84", "1.075,19", "Pagina 1 de 1"})
        EXPECT_TRUE(three.contains(QString::fromUtf8(expected))) << expected;
    // The dot does not match a line break, so the sizes from 35 to 46 must stand on one line.
    EXPECT_TRUE(three.contains(QRegularExpression(QStringLiteral("C\\s+34\\s+35.*46\\s+47\\s+48"))));
}

TEST_F(OrderPrintout, ManufacturerWithoutSwitchRowGetsOne)
{
    addItems(1);
    printPdf();
    // A manufacturer with no row in PAREMP prints with 70 switches, all "0".
    EXPECT_EQ(fields.ParEmp, QString(70, QLatin1Char('0')));
    printPdf();
    // Counted after two prints, so that one row shows both that the first print stored it and that
    // the second found it instead of adding another.
    EXPECT_EQ(scalar(dm().DalmorQuibTransFB, QStringLiteral("select count(*) from PAREMP where CODIGO = 7")).toInt(), 1);
}

TEST_F(OrderPrintout, ClientCodeIsTheAccountNumberElseTheOwnCode)
{
    addItems(1);
    printPdf();
    EXPECT_EQ(fields.CodCliS, QStringLiteral("A77"));
    // With the account number emptied, the printed code falls back to the client's own number as
    // text, "152", while CodCli holds the same number as an integer.
    update(QStringLiteral("NUMCLI"), QStringLiteral("CLIENTE"), QStringLiteral(""));
    printPdf();
    EXPECT_EQ(fields.CodCliS, QStringLiteral("152"));
    EXPECT_EQ(fields.CodCli, 152);
}

TEST_F(OrderPrintout, OrderWithoutCarriersOrSalesPersonPrintsThoseFieldsEmpty)
{
    addItems(1);
    // The two links fail in different ways: the carrier is null, the sales person is a code, 99,
    // that must not bring up Marina Costa. Neither may keep the rest of the order from printing,
    // which the client's line proves.
    update(QStringLiteral("CAPPED"), QStringLiteral("CODIGOTRANSPORTADORA"), QVariant());
    update(QStringLiteral("CAPPED"), QStringLiteral("CODIGOVENDEDOR"), 99);
    const QString text = pdfText(printPdf());
    EXPECT_TRUE(text.contains(QStringLiteral("Transp.:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Transportes Serra Azul")));
    EXPECT_FALSE(text.contains(QStringLiteral("Marina Costa")));
    EXPECT_TRUE(text.contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
}

TEST_F(OrderPrintout, ASecondExportInTheSameSecondReplacesTheFile)
{
    addItems(1);
    // Both prints take the same fixed moment and so the same name; the folder listing then shows
    // one file, not a second one under a changed name.
    const QString first = printPdf();
    const QString second = printPdf();
    EXPECT_EQ(first, second);
    EXPECT_EQ(QDir(fields.SCaminho).entryList(QDir::Files), QStringList{QFileInfo(first).fileName()});
}

TEST_F(OrderPrintout, LayoutWithoutDefinitionOrTypeWithoutLayoutShowsANoticeAndWritesNothing)
{
    addItems(1);
    // An old name is planted so that the empty value checked below proves that printing cleared
    // it.
    fields.SArquivo = QStringLiteral("P1234_old");
    NoticeCatcher catcher;
    // Needed for the flag to count: with no separate delivery street the order would get layout 2
    // whatever TIPEND says, and would print.
    update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"), QStringLiteral("Av. Brasil"));
    update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), 2);
    EXPECT_EQ(printPdf(0), QString()) << "type 0 has no layout for an address flag that is neither 0 nor 1";
    EXPECT_EQ(fields.SArquivo, QString()) << "no file name is handed on";
    ASSERT_EQ(catcher.notices.size(), 1);
    EXPECT_EQ(catcher.notices.first(), QStringLiteral("NÃO HÁ MODELO DE IMPRESSÃO PARA O PEDIDO 1234"));
    EXPECT_TRUE(QDir(fields.SCaminho).entryList(QDir::Files).isEmpty());
}

TEST_F(OrderPrintout, PrintoutFolderRules)
{
    // No user logged in: the fixed folder below the data folder.
    QTemporaryDir home;
    const QByteArray before = qgetenv("REPQUIB_HOME");
    qputenv("REPQUIB_HOME", home.path().toUtf8());
    execute(QStringLiteral("USUSEN"), QStringLiteral("delete from USUSEN"));
    // Opened again after the delete so that the folder is worked out from the emptied table.
    dm().TUsuSen.open();
    EXPECT_EQ(printoutFolder(dm()), home.path() + QStringLiteral("/DistribuidoraQuib/Email"));
    qputenv("REPQUIB_HOME", before);

    // A folder whose parent is missing cannot be created: the error names it.
    const QString deep = userFolder() + QStringLiteral("/nao/existe");
    // Both "nao" and "existe" are missing, and the function does not create parents on the way.
    // Reaching FAIL means that no error was thrown.
    try {
        ensurePrintoutFolder(deep);
        FAIL() << "created";
    } catch (const PrintoutError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Não Pude Criar o diretório ") + deep);
    }
    insert(QStringLiteral("USUSEN"), {{"CODUSU", 2}, {"NOME", "bia"}, {"PASTA", deep}});
    dm().TUsuSen.open();
    fields.EmPdf = 9;
    // The same error passes through printOrder to its caller, unlike a missing layout, which ends
    // in a notice and an empty path.
    EXPECT_THROW(printOrder(dm(), 1234, fields), PrintoutError);
}

TEST_F(OrderPrintout, PreviewShowsThePreparedOrderAndVerPedChecksFirst)
{
    addItems(2);
    int previews = 0;
    PrintoutOptions options;
    // The callback takes the prepared report in place of a file. Its checks would be skipped in
    // silence if it never ran, so the count of previews is checked too.
    options.preview = [&previews](report::PreparedReport prepared, const QString &title) {
        ++previews;
        EXPECT_EQ(prepared.pageCount(), 1);
        EXPECT_EQ(title, QStringLiteral("Pedido 1234"));
    };
    NoticeCatcher catcher;
    // The first three calls each spoil one value, a 0 in front, an empty order number or an empty
    // "7", and get the same notice. The fourth has both texts filled but passes 9 and 999 and is
    // told that the order was not calculated.
    VerPedClick(dm(), fields, {0, QStringLiteral("1234"), QStringLiteral("7"), 0}, options);
    VerPedClick(dm(), fields, {1, QString(), QStringLiteral("7"), 0}, options);
    VerPedClick(dm(), fields, {1, QStringLiteral("1234"), QString(), 0}, options);
    VerPedClick(dm(), fields, {9, QStringLiteral("1234"), QStringLiteral("7"), 999}, options);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(catcher.notices,
              QStringList({QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"), QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"),
                           QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"), QStringLiteral("PEDIDO NÃO FOI CALCULADO")}));
    fields.TipRel = 0;
    // The same request with 1 in front, both texts filled and 0 at the end passes the checks and
    // reaches the preview once.
    VerPedClick(dm(), fields, {1, QStringLiteral("1234"), QStringLiteral("7"), 0}, options);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(QDir(fields.SCaminho).entryList(QDir::Files).isEmpty()) << "a preview writes no file";
}

TEST_F(OrderPrintout, CatalogOperationWritesThePdfForOtherWindows)
{
    addItems(1);
    TDMTab *before = DMTab;
    // runOperation takes a name and values but no data module, so the global one is pointed at the
    // fixture's for the call and put back right after it.
    DMTab = &dm();
    registerOrderPrintoutOperations();
    const QVariantMap result = runOperation(QStringLiteral("ImprimePedido"),
                                            {{QStringLiteral("Pedido"), 1234}, {QStringLiteral("EmPdf"), 9},
                                             {QStringLiteral("TipRel"), 0}});
    DMTab = before;
    const QString path = result.value(QStringLiteral("Arquivo")).toString();
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(result.value(QStringLiteral("CodCliS")).toString(), QStringLiteral("A77"));
    // "Arquivo" is the full path, "SArquivo" the bare name; the two must describe the same file.
    EXPECT_TRUE(path.endsWith(result.value(QStringLiteral("SArquivo")).toString() + QStringLiteral(".pdf")));
}

TEST_F(OrderPrintout, LayoutsSeeNoPasswordColumns)
{
    TDmRel dmRel(dm());
    for (int set = 1; set <= 9; ++set)
        EXPECT_FALSE(dmRel.frxDBDataset(set).hasField(QStringLiteral("SENHA"))) << set;
    // Shows that hasField does find a column that is there, so the negative answers above mean
    // something.
    EXPECT_TRUE(dmRel.frxDBDataset(3).hasField(QStringLiteral("FIGURA")));
    // An exact count, so a field added to or taken from this set has to be reflected here.
    EXPECT_EQ(dmRel.frxDBDataset(7).fieldNames().size(), 15);
    for (int layout = 1; layout <= TDmRel::LayoutCount; ++layout) {
        if (TDmRel::hasDefinition(layout)) {
            EXPECT_NE(dmRel.frxReport(layout), nullptr) << layout;
        }
    }
    // The loop above passes over layouts without a definition and would succeed with none at all;
    // this pins the first three.
    EXPECT_TRUE(TDmRel::hasDefinition(1) && TDmRel::hasDefinition(2) && TDmRel::hasDefinition(3));
}

} // namespace

} // namespace repquib::testing
