// The order query window's printout: the one engine under the window's policy, read back
// from its PDFs with pdftotext and set against the order window's printout of the same
// order.
#include "data/dmtab.h"
#include "mail/email_folder.h"
#include "order_query/order_actions.h"
#include "order_query/order_query_window_003.h"
#include "platform/report/report.h"
#include "printout/fill_rules.h"
#include "printout/fillers.h"
#include "printout/order_data.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_policy.h"
#include "printout/query_printout_policy.h"
#include "printout/report_data_module.h"
#include "tests/order_query/order_query_fixture.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <map>

namespace repquib::testing {

namespace {

// Both windows' printouts are made with this one moment, so a date or time printed from it is the
// same word in both texts and cannot pass for a difference between the windows.
const QDateTime kMoment(QDate(2026, 12, 11), QTime(7, 30, 15));

// How many times each word occurs in a text.
std::map<QString, int> words(const QString &text)
{
    std::map<QString, int> counts;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        ++counts[word];
    return counts;
}

// The words of `a` that `b` lacks, as often as they are missing.
QStringList missingFrom(const std::map<QString, int> &a, const std::map<QString, int> &b)
{
    QStringList missing;
    for (const auto &[word, count] : a) {
        const auto other = b.find(word);
        // Counting starts at what `b` already has: with three in `a` and one in `b` the word is
        // listed twice, and with as many or more in `b` not at all. The map hands out its words in
        // sorted order, so an expected list has to be sorted too.
        for (int i = other == b.end() ? 0 : other->second; i < count; ++i)
            missing << word;
    }
    return missing;
}

// Prints order 1234 through both windows on the same fixture data. The order window is told the
// layout type directly, while the query window finds it in REPRES, so a comparison needs setLayout
// with the same type first.
class QueryPrintout : public OrderQueryFixture {
protected:
    PrintoutOptions pdfOptions() const
    {
        PrintoutOptions options;
        options.now = kMoment;
        options.printDate = QDate(2026, 12, 12);
        return options;
    }
    // The order as the order window prints it, by its choice of layout type.
    QString orderWindowText(int type)
    {
        PrintoutFields own;
        own.EmPdf = 9;
        own.TipRel = type;
        return pdfText(printOrder(dm(), 1234, own, pdfOptions()));
    }
    // The order as the query window prints it, by its manufacturer's layout type.
    QString queryWindowPdf(int pedido = 1234)
    {
        fields.EmPdf = 9;
        return imprimePedidoListado(dm(), pedido, fields, queryWindowPrintoutPolicy(), pdfOptions());
    }
    // Together with the type, a delivery street decides the layout: type 5 gives layout 7 with one
    // and layout 6 without. Flag 0 writes the street; flag 1 only leaves the client as it is, so a
    // street written earlier has to be taken away, or the data made anew, before a case with flag
    // 1.
    void setLayout(int type, int addressFlag)
    {
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), type);
        if (addressFlag == 0)
            execute(QStringLiteral("CLIENTE"), QStringLiteral("update CLIENTE set RUAENT = 'Av. Brasil' where CODIGO = 152"));
    }
};

TEST_F(QueryPrintout, ThePolicyListsExactlyTheWindowsDifferences)
{
    EXPECT_EQ(queryWindowPrintoutPolicy().window(), QStringLiteral("TRepForDet003"));
    EXPECT_EQ(queryWindowPrintoutPolicy().differences(),
              QStringList({"client and manufacturer: as the caller left them", "layout type: REPRES.TipoRelatorio",
                           "layout 7: skip manufacturerHeading"}));
}

TEST_F(QueryPrintout, EachLayoutHoldsWhatTheOrderWindowsHoldsSaveTheWindowsDifferences)
{
    struct Case {
        int layout;
        int type;
        int addressFlag;
        QStringList onlyInOrderWindow; // words the query window's printout leaves out
    };
    const QStringList none;
    // Only layout 7 expects missing words. "Ltda" is also part of the client's name, and just the
    // counting of repeats in missingFrom lets its loss from the heading show.
    const Case cases[] = {
        {1, 0, 0, none},   {2, 0, 1, none},   {3, 3, 0, none},   {4, 2, 1, none},   {5, 2, 0, none},   {6, 5, 1, none},
        {7, 5, 0, {"Aurora", "Calçados", "Ltda"}}, // the manufacturer's name heading
        {8, 4, 1, none},   {9, 6, 1, none},   {10, 7, 0, none},  {11, 7, 1, none},  {12, 8, 1, none},  {13, 8, 0, none},
        {14, 10, 1, none}, {15, 10, 0, none}, {16, 11, 0, none}, {17, 11, 1, none}, {18, 9, 1, none},  {19, 9, 0, none},
        {20, 12, 0, none}, {21, 1, 0, none},  {22, 1, 1, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // Prepares the fixture again for each case, since setLayout leaves a delivery street
        // behind: layout 2, with flag 1, follows layout 1, which wrote one.
        SetUp();
        addItems(3);
        setLayout(c.type, c.addressFlag);
        const QString ownText = orderWindowText(c.type);
        const QString path = queryWindowPdf();
        ASSERT_FALSE(path.isEmpty());
        const QString queryText = pdfText(path);
        EXPECT_TRUE(queryText.contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
        EXPECT_TRUE(queryText.contains(QStringLiteral("SAND-103")));
        const auto own = words(ownText);
        const auto query = words(queryText);
        EXPECT_EQ(missingFrom(own, query), c.onlyInOrderWindow);
        EXPECT_EQ(missingFrom(query, own), QStringList()) << "the query window adds nothing";
    }
}

// Goes no further than the filled report: it loads the order, picks the layout, fills it and reads
// the client line from the object NomCli, for 4 account numbers in 22 layouts.
TEST_F(QueryPrintout, AnAccountNumberThatIsNoNumberPrintsAsTextInEveryLayout)
{
    // type and address flag for layouts 1 to 22
    const int layouts[22][2] = {{0, 0}, {0, 1}, {3, 0},  {2, 1}, {2, 0},  {5, 1},  {5, 0},  {4, 1},
                                {6, 1}, {7, 0}, {7, 1},  {8, 1}, {8, 0},  {10, 1}, {10, 0}, {11, 0},
                                {11, 1}, {9, 1}, {9, 0}, {12, 0}, {1, 0}, {1, 1}};
    // account number, the client line (position 6 on: both codes where the number differs)
    const std::pair<QVariant, const char *> accounts[] = {
        {QStringLiteral("."), "152 - Loja Bela Vista Ltda"}, // the stored empty mark: no number
        {QStringLiteral("AB-12"), "AB-12 - Loja Bela Vista Ltda"},
        {QStringLiteral("999"), "999 / 152 - Loja Bela Vista Ltda"},
        {QVariant(), "152 - Loja Bela Vista Ltda"}};
    // Index 5 is the sixth flag. With it set, account 999 of client 152 prints as "999 / 152",
    // while AB-12 prints alone and "." or null falls back to the client's code.
    QString flags(70, QLatin1Char('0'));
    flags[5] = QLatin1Char('1');
    insert(QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", flags}});
    for (const auto &[account, line] : accounts) {
        update(QStringLiteral("NUMCLI"), QStringLiteral("CLIENTE"), account);
        for (int layout = 1; layout <= 22; ++layout) {
            SCOPED_TRACE(QStringLiteral("%1 in layout %2").arg(account.toString()).arg(layout).toStdString());
            setLayout(layouts[layout - 1][0], layouts[layout - 1][1]);
            // The query window's policy takes client and manufacturer as the caller left them, so
            // both have to be loaded before CarregaDadosPedido, and setLayout has to come before
            // that so the new type and street are read.
            ASSERT_TRUE(carregaPedido(dm(), 1234));
            carregaClienteERepresentada(dm());
            PrintoutFields own;
            const OrderPrintoutLayout loaded = CarregaDadosPedido(dm(), own, queryWindowPrintoutPolicy());
            // Proves the row of the table above: a wrong type or flag stops the test here instead
            // of checking another layout under this number.
            ASSERT_EQ(loaded.layout, layout);
            TDmRel dmRel(dm());
            FillContext context{dm(), *dmRel.frxReport(layout), own};
            EXPECT_NO_THROW(PreencheRelatorio(context, layout, queryWindowPrintoutPolicy()));
            EXPECT_EQ(context.report.FindObject(QStringLiteral("NomCli"))->text(), QString::fromUtf8(line));
            // Takes back the street that flag 0 wrote. Layout 2 comes right after layout 1 and
            // needs flag 1; '..' has to count as no street for it to be chosen.
            execute(QStringLiteral("CLIENTE"), QStringLiteral("update CLIENTE set RUAENT = '..' where CODIGO = 152"));
        }
    }
}

TEST_F(QueryPrintout, LayoutsEighteenAndNineteenShowTheNumberTheManufacturerChose)
{
    addItems(1);
    update(QStringLiteral("CAPPED"), QStringLiteral("PEDIDOREP"), QStringLiteral("R-5501"));
    struct Case {
        QVariant pedRep;
        bool own;           // Pedido
        bool manufacturers; // PedidoRep
    };
    // 1 prints only the order's own number, 2 only the manufacturer's; 0, 3 and null print both.
    const Case cases[] = {{1, true, false}, {2, false, true}, {0, true, true}, {3, true, true}, {QVariant(), true, true}};
    // Flag 1 goes first because the street written for flag 0 stays in the client's row for the
    // rest of the test.
    for (const int flag : {1, 0}) {
        setLayout(9, flag);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("layout %1, PedRep %2").arg(flag ? 18 : 19).arg(c.pedRep.toString()).toStdString());
            update(QStringLiteral("REPRES"), QStringLiteral("PEDREP"), c.pedRep);
            const QString text = pdfText(queryWindowPdf());
            ASSERT_TRUE(text.contains(QStringLiteral("Protocolo:")));
            EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("\\b1234\\b"))), c.own);
            EXPECT_EQ(text.contains(QStringLiteral("R-5501")), c.manufacturers);
        }
    }
}

TEST_F(QueryPrintout, NullUserFolderAndClientNamePrintAsEmpty)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("DistribuidoraQuib")));
    const QByteArray before = qgetenv("REPQUIB_HOME");
    qputenv("REPQUIB_HOME", home.path().toUtf8());
    update(QStringLiteral("USUSEN"), QStringLiteral("PASTA"), QVariant());
    dm().TUsuSen.open();
    update(QStringLiteral("CLIENTE"), QStringLiteral("NOME"), QVariant());
    addItems(1);
    for (const int type : {0, 4, 9, 12}) {
        SCOPED_TRACE(type);
        setLayout(type, 1);
        const QString path = queryWindowPdf();
        EXPECT_EQ(QFileInfo(path).absolutePath(), home.path() + QStringLiteral("/DistribuidoraQuib/Email"))
            << "a user without a folder writes into the installation's e-mail folder";
        const QString text = pdfText(path);
        // The dash is still printed, and nothing but white space or the end of the text may follow
        // where the name would be.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A77 -(\\s|$)")))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Loja")));
    }
    qputenv("REPQUIB_HOME", before);
}

TEST_F(QueryPrintout, VerPedidosPreviewsTheCurrentOrderInTheQueryWindowsLayout)
{
    addItems(2);
    setLayout(5, 0); // layout 7: the order window would head it with the manufacturer's name
    TRepForDet003 window(dm());
    window.filtraCliente(152, QStringLiteral("Loja Bela Vista Ltda"));
    QStringList previewed;
    // Stands in for the preview window: the prepared report is saved as a PDF, and its title and
    // text are kept for the checks below.
    window.opcoesImpressao.preview = [&](report::PreparedReport prepared, const QString &title) {
        const QString path = QDir(userFolder()).filePath(QStringLiteral("preview.pdf"));
        report::savePdf(prepared, path);
        previewed << title << pdfText(path);
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
    ASSERT_EQ(window.pedidoAtual(), 1234);
    dm().QCli.close(); // whatever the shared queries held before, the action points them at the order
    window.VerPed->click();
    // One preview appends a title and a text, so two entries mean that the click previewed exactly
    // once; the indexing below relies on it.
    ASSERT_EQ(previewed.size(), 2);
    EXPECT_EQ(previewed[0], QStringLiteral("Pedido 1234"));
    EXPECT_TRUE(previewed[1].contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
    EXPECT_TRUE(previewed[1].contains(QStringLiteral("Vend.:"))) << "layout 7";
    EXPECT_FALSE(previewed[1].contains(QStringLiteral("Aurora")));
}

} // namespace

} // namespace repquib::testing
