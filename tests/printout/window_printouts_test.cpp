// The copies of the order printout in the central-office windows (042, 047, 092) and in
// the preview-only windows (045, 082, 095): each window's policy over the one engine,
// read back with pdftotext and set against the order window's printout of the same order.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/central_send_printout_policy.h"
#include "printout/fill_rules.h"
#include "printout/fillers.h"
#include "printout/item_title_line.h"
#include "printout/order_data.h"
#include "printout/order_printout.h"
#include "printout/preview_printout_policy.h"
#include "printout/printout_policy.h"
#include "printout/report_data_module.h"
#include "tests/notice_catcher.h"
#include "tests/printout/printout_fixture.h"
#include "tests/registered_client.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <vector>

namespace repquib::testing {

namespace {

// Runs the order printout through the policies of six windows and checks where they differ from
// the order window and from one another. The tests that print or fill a layout change table rows
// first and then position the order, client and manufacturer queries, which the policies take as
// the caller left them. From there ImprimePedido hands a prepared report to a preview callback
// that turns it into text, or CarregaDadosPedido and PreencheRelatorio fill a layout whose objects
// are looked at directly. Two constant tables, one of layouts and one of windows, drive the loops.
struct WindowLayout {
    int layout;
    // Written to REPRES.TIPORELATORIO by setUpLayout; the order window gets the same value through
    // TipRel instead.
    int type;
    // 0 gives the client a delivery street, 1 stores ".." in its place; together with the type
    // this decides the layout.
    int addressFlag;
};

// Rows stand in layout order from 1 to 22, and tests pick them by index: 0 is layout 1, 3 and 4
// are layouts 4 and 5. A type can lead to two layouts: type 2 gives layout 5 with a street and
// layout 4 with "..". Types 3, 4, 6 and 12 appear with one flag only.
const WindowLayout kWindowLayouts[] = {{1, 0, 0},   {2, 0, 1},   {3, 3, 0},   {4, 2, 1},   {5, 2, 0},   {6, 5, 1},
                                       {7, 5, 0},   {8, 4, 1},   {9, 6, 1},   {10, 7, 0},  {11, 7, 1},  {12, 8, 1},
                                       {13, 8, 0},  {14, 10, 1}, {15, 10, 0}, {16, 11, 0}, {17, 11, 1}, {18, 9, 1},
                                       {19, 9, 0},  {20, 12, 0}, {21, 1, 0},  {22, 1, 1}};

struct WindowPolicy {
    const char *window;
    // A function rather than an object, so the policy is fetched when a test runs and not while
    // this table is being initialized.
    const PrintoutPolicy &(*policy)();
    bool previewOnly;
    bool titleLine; // the whole column-title line in the item caption of layouts 4 and 5
};

// The window names are compared with the policies' own window() and also single out TRepForDet045
// in several tests, so they have to match exactly.
const WindowPolicy kWindows[] = {
    {"TRepForDet042", ftpExportWindowPrintoutPolicy, false, true},
    {"TRepForDet047", dropboxWindowPrintoutPolicy, false, true},
    {"TRepForDet092", remoteCopyWindowPrintoutPolicy, false, true},
    {"TRepForDet045", invoicePostingWindowPrintoutPolicy, true, true},
    {"TRepForDet082", orderCycleListPrintoutPolicy, true, true},
    {"TRepForDet095", orderLoadingWindowPrintoutPolicy, true, false},
};

// Prepares the rows and queries a printout starts from, and offers two ways to look at the result:
// previewText goes through the whole print path, filledClientLine stops once the layout is filled.
class WindowPrintouts : public PrintoutFixture {
protected:
    // The manufacturer's layout type and the client's delivery street for a layout.
    void setUpLayout(const WindowLayout &c)
    {
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), c.type);
        update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"),
               c.addressFlag == 0 ? QStringLiteral("Av. Brasil") : QStringLiteral(".."));
    }

    // QCapPed on order 1234 and QCli, QRep on its client and manufacturer, as the lists
    // leave them before "Ver pedidos".
    void positionOrder()
    {
        // Closed and opened again on every call, so the query reads what a test has changed in the
        // tables since the last printout.
        dm().QCapPed.close();
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = 1234")});
        dm().QCapPed.open();
        position(dm().QCli, QStringLiteral("CLIENTE"), 152);
        position(dm().QRep, QStringLiteral("REPRES"), 7);
    }
    void position(SharedQuery &query, const QString &table, int codigo)
    {
        // A code without a row leaves the query open and empty, which is how the test of the
        // deleted client gets its missing client.
        query.close();
        query.setSql({QStringLiteral("select * from %1").arg(table), QStringLiteral("where CODIGO = :C")});
        query.setParam(QStringLiteral("C"), codigo);
        query.open();
    }

    // The previewed printout as text (empty when nothing was previewed).
    QString previewText(const PrintoutPolicy &policy, PrintoutFields &printoutFields)
    {
        positionOrder();
        QString text;
        PrintoutOptions options;
        // A fixed date keeps the day of the run out of the text, so two printouts can be compared
        // as strings.
        options.printDate = QDate(2026, 12, 12);
        // Stands in for the preview window. It writes to the local text by reference, so it has to
        // be called before ImprimePedido returns; if it is not called, the text stays empty, which
        // the test of the missing layout relies on.
        options.preview = [&](report::PreparedReport prepared, const QString &title) {
            EXPECT_EQ(title, QStringLiteral("Pedido 1234"));
            const QString path = QDir(userFolder()).filePath(QStringLiteral("preview.pdf"));
            report::savePdf(prepared, path);
            text = pdfText(path);
        };
        // An empty result means that no PDF path came back: the file read above is the callback's
        // own.
        EXPECT_EQ(ImprimePedido(dm(), printoutFields, policy, options), QString());
        return text;
    }
    QString previewText(const PrintoutPolicy &policy)
    {
        // New fields for each call, so nothing that one printout left in them reaches the next.
        PrintoutFields own;
        return previewText(policy, own);
    }
    // The order window's printout of the same order, by its choice of layout type.
    QString orderWindowText(int type)
    {
        PrintoutFields own;
        // The order window takes its layout type from these fields, while the other windows read
        // REPRES.TipoRelatorio; callers have to give both the same type to compare like with like.
        own.TipRel = type;
        return previewText(orderWindowPrintoutPolicy(), own);
    }

    // Fills the layout as the window does, without printing it; returns the client line.
    QString filledClientLine(const PrintoutPolicy &policy, int layout)
    {
        positionOrder();
        PrintoutFields own;
        // Has to come before the filling: it chooses the layout and receives the same fields that
        // the fill context then passes on.
        const OrderPrintoutLayout loaded = CarregaDadosPedido(dm(), own, policy);
        EXPECT_EQ(loaded.layout, layout);
        // Holds the layouts, so the text is taken from the report while this object is still
        // alive.
        TDmRel dmRel(dm());
        FillContext context{dm(), *dmRel.frxReport(layout), own};
        PreencheRelatorio(context, layout, policy);
        return context.report.FindObject(QStringLiteral("NomCli"))->text();
    }
};

TEST_F(WindowPrintouts, EachPolicyListsExactlyItsWindowsDifferences)
{
    // The lists are compared whole, order included, so a difference that is added, dropped or
    // moved in a policy fails here.
    const QStringList common{QStringLiteral("client and manufacturer: as the caller left them"),
                             QStringLiteral("layout type: REPRES.TipoRelatorio")};
    const QStringList titleLine{QStringLiteral("layout 4: replace itemNumberColumn with itemTitleLine"),
                                QStringLiteral("layout 5: replace itemNumberColumn with itemTitleLine")};
    const QStringList centralSend = common + QStringList{QStringLiteral("output folder: C:\\RepQuib\\Email")} + titleLine;
    const QStringList preview = common + QStringList{QStringLiteral("output: preview only")};
    // The invoice-posting window's own company heading on every layout, listed by layout.
    QStringList invoicePosting = preview;
    // Entries go layout by layout, with the title line before the heading: layout 3 adds one
    // entry, layout 4 adds two.
    for (int layout = 1; layout <= TDmRel::LayoutCount; ++layout) {
        if (layout == 4 || layout == 5)
            invoicePosting << titleLine[layout - 4];
        invoicePosting << QStringLiteral("layout %1: replace companyHeading with invoicePostingCompanyHeading").arg(layout);
    }
    for (const WindowPolicy &w : kWindows) {
        SCOPED_TRACE(w.window);
        EXPECT_EQ(w.policy().window(), QString::fromLatin1(w.window));
        QStringList expected = w.previewOnly ? (w.titleLine ? preview + titleLine : preview) : centralSend;
        // The invoice-posting window is preview-only with the title line as well, but its list is
        // interleaved by layout and so replaces the one just chosen.
        if (QLatin1String(w.window) == QLatin1String("TRepForDet045"))
            expected = invoicePosting;
        EXPECT_EQ(w.policy().differences(), expected);
        EXPECT_EQ(w.policy().isPreviewOnly(), w.previewOnly);
        EXPECT_TRUE(w.policy().showsNoLayoutNotice());
    }
}

// One printout of the order window per layout, set against each window's. Windows whose
// policies list the same differences print alike, so one of them stands for the others.
TEST_F(WindowPrintouts, EveryLayoutPrintsAsTheOrderWindowsSaveTheCaptionLineOfLayoutsFourAndFive)
{
    std::vector<const WindowPolicy *> printing;
    for (const WindowPolicy &w : kWindows) {
        const auto same = [&w](const WindowPolicy *other) {
            return other->policy().differences() == w.policy().differences();
        };
        // Keeps the first window of each distinct list: 047 and 092 list the same as 042 and drop
        // out, which takes six windows down to four.
        if (std::none_of(printing.begin(), printing.end(), same))
            printing.push_back(&w);
    }
    ASSERT_EQ(printing.size(), 4u); // central office, invoice posting, preview with the title line, preview
    for (const WindowLayout &c : kWindowLayouts) {
        SCOPED_TRACE(c.layout);
        // The framework has already run this once before the test body; running it again for each
        // layout goes with adding the three items anew.
        SetUp();
        addItems(3);
        setUpLayout(c);
        // Runs of blanks and line ends become single blanks, so the comparison is about words and
        // their order, not spacing.
        const QString own = orderWindowText(c.type).simplified();
        // Without this, two empty printouts would count as equal.
        ASSERT_TRUE(own.contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
        for (const WindowPolicy *w : printing) {
            SCOPED_TRACE(w->window);
            // The narrow caption over the item numbers shows only "It." of the whole line.
            EXPECT_EQ(previewText(w->policy()).simplified(), own);
        }
    }
}

// An order whose client was deleted with its orders kept: every window's copy of the printout and
// the order window's print it in every layout type, without the client, where the lists leave
// no client row; never an internal error for the missing row.
TEST_F(WindowPrintouts, AnOrderOfADeletedClientPrintsWithoutItsClientInEveryLayoutType)
{
    addItems(1);
    removeClientKeepingOrders(dm(), databaseFolder(), 152);
    std::vector<std::pair<const char *, const PrintoutPolicy *>> policies{{"TRepForDet037", &orderWindowPrintoutPolicy()}};
    // Stores the address of what the policy function returns, so that object has to outlive the
    // loop below.
    for (const WindowPolicy &w : kWindows)
        policies.emplace_back(w.window, &w.policy());
    // 0 to 12 are all the types in kWindowLayouts; setUpLayout is not used, as there is no client
    // row left to take a street.
    for (int type = 0; type <= 12; ++type) {
        SCOPED_TRACE(type);
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), type);
        for (const auto &[window, policy] : policies) {
            SCOPED_TRACE(window);
            NoticeCatcher catcher;
            PrintoutFields own;
            // Read for the order window; the others find the same type in the REPRES row updated
            // above.
            own.TipRel = type;
            QString text;
            EXPECT_NO_THROW(text = previewText(*policy, own).simplified());
            // Shows that something was printed; the missing client name checked next would also be
            // missing from an empty text.
            EXPECT_TRUE(text.contains(QStringLiteral("SAND-101"))) << "the order prints: " << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Loja Bela Vista")));
            EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(WindowPrintouts, TheInvoicePostingWindowAnnouncesAMissingOwnCompanyAndThenPrints)
{
    addItems(1);
    setUpLayout(kWindowLayouts[0]);
    execute(QStringLiteral("USUARIO"), QStringLiteral("delete from USUARIO"));
    for (const WindowPolicy &w : kWindows) {
        // The central-office windows are left out; of the three that remain, one is expected to
        // give the notice.
        if (!w.previewOnly)
            continue;
        SCOPED_TRACE(w.window);
        // A new catcher for each window, so a notice from one is not counted for the next.
        NoticeCatcher catcher;
        const QString text = previewText(w.policy());
        EXPECT_TRUE(text.contains(QStringLiteral("A77 - Loja Bela Vista Ltda"))) << "the order prints";
        const bool invoicePosting = QLatin1String(w.window) == QLatin1String("TRepForDet045");
        EXPECT_EQ(catcher.notices, invoicePosting ? QStringList{missingCompanyNotice()} : QStringList());
    }
    // The two blanks at the end belong to the notice and are compared too.
    EXPECT_EQ(missingCompanyNotice(), QStringLiteral("Cadastre o usuário - No módulo \"Manutenção\"  "));
}

TEST_F(WindowPrintouts, TheTitleLineGoesIntoTheItemCaptionByTheManufacturersChoice)
{
    addItems(1);
    struct Case {
        QVariant item;
        bool numbers;
    };
    // Only "S" takes the item numbers away. The last two rows are a null string and a variant
    // without a value, and both count as keeping the numbers.
    const Case cases[] = {{QStringLiteral("S"), false}, {QStringLiteral("N"), true}, {QString(), true}, {QVariant(), true}};
    // Layouts 4 and 5 by index, the two whose policies replace itemNumberColumn.
    for (const WindowLayout &layout : {kWindowLayouts[3], kWindowLayouts[4]}) {
        setUpLayout(layout);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("layout %1, Item %2").arg(layout.layout).arg(c.item.toString()).toStdString());
            update(QStringLiteral("REPRES"), QStringLiteral("ITEM"), c.item);
            for (const WindowPolicy &w : kWindows) {
                SCOPED_TRACE(w.window);
                positionOrder();
                PrintoutFields own;
                ASSERT_EQ(CarregaDadosPedido(dm(), own, w.policy()).layout, layout.layout);
                TDmRel dmRel(dm());
                report::Report &report = *dmRel.frxReport(layout.layout);
                FillContext context{dm(), report, own};
                PreencheRelatorio(context, layout.layout, w.policy());
                const report::ReportObject &caption = *report.FindObject(QStringLiteral("Cabecalho"));
                EXPECT_EQ(report.FindObject(QStringLiteral("Item"))->visible, c.numbers);
                // With the title line the caption stays visible and its wording follows the
                // choice; otherwise the caption is hidden together with the item column and keeps
                // its short text.
                if (w.titleLine) {
                    EXPECT_TRUE(caption.visible);
                    EXPECT_EQ(caption.text(), c.numbers ? itemTitleLineWithItem() : itemTitleLineWithoutItem());
                } else {
                    EXPECT_EQ(caption.visible, c.numbers);
                    EXPECT_EQ(caption.text(), QStringLiteral("It."));
                }
            }
            // Without item numbers the caption cell prints nothing of the line.
            const QString own = orderWindowText(layout.type).simplified();
            EXPECT_EQ(own.contains(QStringLiteral("It. ")), c.numbers);
            EXPECT_EQ(previewText(invoicePostingWindowPrintoutPolicy()).simplified(), own);
        }
    }
    // The wording without the item is the longer one, by a single character, so neither line can
    // be had by just cutting the other.
    EXPECT_EQ(itemTitleLineWithoutItem().size(), 131);
    EXPECT_EQ(itemTitleLineWithItem().size(), 130);
}

TEST_F(WindowPrintouts, AnAccountNumberThatIsNoNumberPrintsAsTextInEveryLayout)
{
    // account number, the client line
    const std::pair<QVariant, const char *> accounts[] = {
        {QStringLiteral("."), "152 - Loja Bela Vista Ltda"}, // the stored empty mark: no number
        {QStringLiteral("A77"), "A77 - Loja Bela Vista Ltda"},
        {QString(), "152 - Loja Bela Vista Ltda"},
        {QStringLiteral("999"), "999 / 152 - Loja Bela Vista Ltda"}};
    // Seventy characters, all "0" but the sixth, at index 5; the expected lines below hold for
    // manufacturer 7 with this row in place.
    QString flags(70, QLatin1Char('0'));
    flags[5] = QLatin1Char('1');
    insert(QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", flags}});
    // Three outcomes: "." and a null string leave the client's code 152 alone, "A77" replaces the
    // code, and the numeric "999" is printed in front of it as "999 / 152".
    for (const auto &[account, line] : accounts) {
        update(QStringLiteral("NUMCLI"), QStringLiteral("CLIENTE"), account);
        for (const WindowLayout &layout : kWindowLayouts) {
            setUpLayout(layout);
            // Four accounts, 22 layouts and six windows make 528 fillings, none of which goes
            // through a PDF.
            for (const WindowPolicy &w : kWindows) {
                SCOPED_TRACE(QStringLiteral("%1: \"%2\" in layout %3")
                                 .arg(QLatin1String(w.window), account.toString())
                                 .arg(layout.layout)
                                 .toStdString());
                EXPECT_EQ(filledClientLine(w.policy(), layout.layout), QString::fromUtf8(line));
            }
        }
    }
}

TEST_F(WindowPrintouts, NullsAndAMissingLayoutNeverEndThePreview)
{
    addItems(2);
    struct Case {
        const char *what;
        int type;               // the manufacturer's layout type
        const char *table;      // the change
        const char *sql;
        const char *printed;    // a text the preview shows
        const char *notPrinted; // one it does not
        bool priorityUnread;    // the own company's priority cannot be read: the invoice posting says so
    };
    const Case cases[] = {
        {"a null size title on grid 3", 0, "REPTAM", "update REPTAM set T2 = null where SEQ = 3", "C 34 36 37", nullptr,
         false},
        {"a client without a name", 2, "CLIENTE", "update CLIENTE set NOME = null", "A77 -", "Loja Bela Vista", false},
        {"an unreadable own-company priority", 9, "USUARIO", "update USUARIO set PRIORIDADE = null",
         "Quib Representações", nullptr, true},
        {"no own-company row", 1, "USUARIO", "delete from USUARIO", "A77 - Loja Bela Vista Ltda", "Quib Representações",
         true},
        {"a user whose folder is the empty-text marker", 0, "USUSEN", "update USUSEN set PASTA = '.'",
         "A77 - Loja Bela Vista Ltda", nullptr, false},
    };
    for (const Case &c : cases) {
        // The statements below delete rows or overwrite columns, so the fixture is set up again
        // before each case instead of undoing them.
        SetUp();
        addItems(2);
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), c.type);
        execute(QString::fromLatin1(c.table), QString::fromLatin1(c.sql));
        // Opened after the statement has run, so that it reads the changed USUSEN row.
        dm().TUsuSen.open();
        for (const WindowPolicy &w : kWindows) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(w.window), QLatin1String(c.what)).toStdString());
            // The case is recognized by the word "marker" in its description: rewording that text
            // would send the central-office windows through it as well.
            if (!w.previewOnly && QLatin1String(c.what).contains(QLatin1String("marker")))
                continue; // the central-office windows make their folder before they preview
            PrintoutFields own;
            // A wrong code on purpose: the printout has to overwrite it with 152, so a value that
            // was merely left alone would show.
            own.CodCli = 4321;
            NoticeCatcher catcher;
            const QString text = previewText(w.policy(), own).simplified();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << text.toStdString();
            const bool invoicePosting = QLatin1String(w.window) == QLatin1String("TRepForDet045");
            EXPECT_EQ(catcher.notices,
                      invoicePosting && c.priorityUnread ? QStringList{missingCompanyNotice()} : QStringList());
            // A null pointer means nothing to look for; turned into an empty string it would be
            // found in any text and fail the check.
            if (c.notPrinted) {
                EXPECT_FALSE(text.contains(QString::fromUtf8(c.notPrinted)));
            }
            EXPECT_EQ(own.CodCli, 152) << "the client's own code, never the account number at the manufacturer";
        }
    }
}

TEST_F(WindowPrintouts, ALayoutTypeWithoutALayoutNamesTheOrder)
{
    addItems(1);
    // One above 12, the highest type in kWindowLayouts.
    update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), 13);
    for (const WindowPolicy &w : kWindows) {
        SCOPED_TRACE(w.window);
        NoticeCatcher catcher;
        // The preview callback is not called, so the text keeps its initial empty value, and
        // ImprimePedido returns normally.
        EXPECT_EQ(previewText(w.policy()), QString());
        // The notice need not be there when the call returns; waiting runs the event loop until it
        // is, before the whole list is compared.
        ASSERT_TRUE(QTest::qWaitFor([&catcher] { return !catcher.notices.isEmpty(); }));
        EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("NÃO HÁ MODELO DE IMPRESSÃO PARA O PEDIDO 1234")});
    }
}

TEST_F(WindowPrintouts, OnlyTheCentralOfficeWindowsMakeTheirFolderAndThePreviewOnlyOnesWriteNoPdf)
{
    addItems(1);
    for (const WindowPolicy &w : kWindows) {
        SCOPED_TRACE(w.window);
        // Removed for each window, so a folder made by the one before cannot pass for one made by
        // this one.
        QDir(userFolder()).removeRecursively();
        ASSERT_FALSE(QFileInfo::exists(userFolder()));
        PrintoutFields own;
        own.EmPdf = w.previewOnly ? 9 : 0; // the central-office windows never ask for a PDF
        positionOrder();
        bool previewed = false;
        PrintoutOptions options;
        // Notes the call and writes nothing. The callback in previewText saves its PDF in the user
        // folder, which would spoil the check that a preview-only window leaves no folder behind.
        options.preview = [&previewed](report::PreparedReport, const QString &) { previewed = true; };
        const QString path = ImprimePedido(dm(), own, w.policy(), options);
        EXPECT_TRUE(previewed);
        EXPECT_EQ(path, QString());
        if (w.previewOnly) {
            EXPECT_FALSE(QFileInfo::exists(userFolder())) << "a window that only previews ignores EmPdf";
        } else {
            // The policies list the folder as C:\RepQuib\Email; here it is expected as Email under
            // the test's user folder, with the path left in SCaminho.
            EXPECT_EQ(own.SCaminho, userFolder() + QStringLiteral("/Email"));
            EXPECT_TRUE(QFileInfo(own.SCaminho).isDir()) << "made with its parents";
        }
    }
}

} // namespace

} // namespace repquib::testing
