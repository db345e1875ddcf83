// The dispatch window's own printout steps that a PDF does not show: where its PDFs go
// and what its client heading leaves in the window's fields.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/dispatch_fill_steps.h"
#include "printout/fill_rules.h"
#include "printout/order_data.h"
#include "printout/printout_folder.h"
#include "printout/report_data_module.h"
#include "tests/printout/printout_fixture.h"

#include <QTemporaryDir>

namespace repquib::testing {

class DispatchFillSteps : public PrintoutFixture {};

TEST_F(DispatchFillSteps, PdfFolderIsTheUsersElseTheDispatchDefault)
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("REPQUIB_HOME");
    // The default folder lies under REPQUIB_HOME, so pointing it at a temporary directory keeps
    // the folders made below out of the real home.
    qputenv("REPQUIB_HOME", home.path().toUtf8());
    const QString fallback = home.path() + QStringLiteral("/RepQuib/Email");
    struct Case {
        const char *what;
        bool userRow;
        QVariant pasta;
        QString folder;
    };
    // A PASTA of "." counts as no folder, the same as null. In either case, and without a user,
    // the result is RepQuib/Email under the home set above.
    const Case cases[] = {{"user with a folder", true, userFolder(), userFolder() + QStringLiteral("/Email")},
                          {"user without a folder", true, QVariant(), fallback},
                          {"user with the folder '.'", true, QStringLiteral("."), fallback},
                          {"nobody logged in", false, QVariant(), fallback}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        execute(QStringLiteral("USUSEN"), QStringLiteral("delete from USUSEN"));
        if (c.userRow)
            insert(QStringLiteral("USUSEN"), {{"CODUSU", 1}, {"NOME", "ana"}, {"PASTA", c.pasta}});
        // Opened once the row is in place, so TUsuSen holds this case's user, or no row at all
        // when nobody is logged in.
        dm().TUsuSen.open();
        EXPECT_EQ(dispatchPrintoutFolder(dm()), c.folder);
        EXPECT_NO_THROW(ensurePrintoutFolder(c.folder)) << "the printout makes only the last level";
    }
    qputenv("REPQUIB_HOME", before);
}

TEST_F(DispatchFillSteps, ClientHeadingLeavesTheAccountNumberInCodCli)
{
    struct Case {
        QVariant account; // null: no NUMCLI row
        QString heading;
        int codCli;
    };
    // The account number always leads the heading when there is one, but CodCli takes it just when
    // it is a number: "812" gives 812, while "A77" leaves the client's own code 152. An account of
    // "." is treated like a missing row.
    const Case cases[] = {{QStringLiteral("812"), QStringLiteral("812 - Loja Bela Vista Ltda"), 812},
                          {QStringLiteral("A77"), QStringLiteral("A77 - Loja Bela Vista Ltda"), 152},
                          {QStringLiteral("."), QStringLiteral("152 - Loja Bela Vista Ltda"), 152},
                          {QVariant(), QStringLiteral("152 - Loja Bela Vista Ltda"), 152}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account.toString().toStdString());
        execute(QStringLiteral("NUMCLI"), QStringLiteral("delete from NUMCLI"));
        if (!c.account.isNull())
            insert(QStringLiteral("NUMCLI"), {{"CodigoRepres", 7}, {"CodigoCliente", 152}, {"Cliente", c.account}});
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = 1234")});
        dm().QCapPed.open();
        fields.TipRel = 0;
        // The order is loaded again in every pass, from the QCapPed row opened above. The first
        // case leaves 812 in CodCli and the second expects 152, so a value carried over would
        // show.
        CarregaDadosPedido(dm(), fields);
        // Owns the report that the reference below points to, so it has to live until the checks
        // are done. A new one per case also starts with the layout's own texts.
        TDmRel dmRel(dm());
        report::Report &report = *dmRel.frxReport(2);
        FillContext context{dm(), report, fields};
        dispatchClientName(context);
        EXPECT_EQ(report.FindObject(QStringLiteral("NomCli"))->text(), c.heading);
        EXPECT_EQ(fields.CodCli, c.codCli);
    }
}

} // namespace repquib::testing
