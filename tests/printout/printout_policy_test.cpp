// A window's copy of the order printout as a policy over the one engine: the fill lists it
// changes, the steps of its own, and the data it loads or takes as the caller left it.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "printout/fill_rules.h"
#include "printout/fillers.h"
#include "printout/order_data.h"
#include "printout/order_printout.h"
#include "printout/printout_policy.h"
#include "printout/report_data_module.h"
#include "tests/printout/printout_fixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace repquib::testing {

namespace {

// Tests how a printout policy changes the order printout. The first tests need no database: they
// run fillSteps over a three-step list, or read differences(), and compare plain text. The others
// go through PolicyPrintout on the fixture's databases: a test opens the order query on order 1234
// and sets the fields, then either fills one report with PreencheRelatorio and reads its objects,
// or prints a PDF and reads its text or path. The fields carry the layout choice in and the output
// folder back out.
QJsonArray steps(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// QJsonObject keeps its keys sorted, so a step written as rule, columns comes out as columns,
// rule. Expected strings have to be written in that sorted, blank-free form to compare equal.
QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

TEST(PrintoutPolicy, ChangesOnlyTheFillListsOfTheLayoutsItNames)
{
    const QJsonArray designed = steps(R"(["salesPerson", "clientName", {"rule": "sizeGridHeading", "columns": 8}])");
    struct Case {
        PrintoutPolicy policy;
        int layout;
        const char *expected;
    };
    // Each policy gets the same three designed steps. In the last case the step added without an
    // anchor goes to the front, and the one anchored to clientName goes right behind it, which
    // gives five steps; the parameters of the grid step stay in its object even when its rule is
    // replaced.
    const Case cases[] = {
        {PrintoutPolicy(QStringLiteral("none")), 16, R"(["salesPerson","clientName",{"columns":8,"rule":"sizeGridHeading"}])"},
        {PrintoutPolicy(QStringLiteral("skip")).skipStep(16, QStringLiteral("clientName")), 16,
         R"(["salesPerson",{"columns":8,"rule":"sizeGridHeading"}])"},
        {PrintoutPolicy(QStringLiteral("other layout")).skipStep(17, QStringLiteral("clientName")), 16,
         R"(["salesPerson","clientName",{"columns":8,"rule":"sizeGridHeading"}])"},
        {PrintoutPolicy(QStringLiteral("replace keeps parameters"))
             .replaceStep(16, QStringLiteral("sizeGridHeading"), QStringLiteral("ownGrid")),
         16, R"(["salesPerson","clientName",{"columns":8,"rule":"ownGrid"}])"},
        {PrintoutPolicy(QStringLiteral("add first and after"))
             .addStep(16, QStringLiteral("quantityFormat"))
             .addStep(16, QStringLiteral("orderNumber"), QStringLiteral("clientName")),
         16, R"(["quantityFormat","salesPerson","clientName","orderNumber",{"columns":8,"rule":"sizeGridHeading"}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.policy.window().toStdString());
        EXPECT_EQ(compact(c.policy.fillSteps(c.layout, designed)), QString::fromUtf8(c.expected));
    }

    // A change that names a step the layout does not hold is a mistake of the policy.
    const PrintoutPolicy wrong =
        PrintoutPolicy(QStringLiteral("wrong")).replaceStep(16, QStringLiteral("itemNumberColumn"), QStringLiteral("x"));
    // The wrong policy is built outside the check: naming an absent step is accepted until
    // fillSteps has a layout's list to compare it with.
    EXPECT_THROW(wrong.fillSteps(16, designed), report::ReportError);
    EXPECT_THROW(PrintoutPolicy(QStringLiteral("w")).skipStep(16, QStringLiteral("x")).fillSteps(16, designed),
                 report::ReportError);
    EXPECT_THROW(PrintoutPolicy(QStringLiteral("w")).addStep(16, QStringLiteral("x"), QStringLiteral("y")).fillSteps(16, designed),
                 report::ReportError);
}

TEST(PrintoutPolicy, ListsItsDifferencesDataFirstThenByLayout)
{
    EXPECT_TRUE(orderWindowPrintoutPolicy().differences().isEmpty());
    const PrintoutPolicy policy =
        PrintoutPolicy(QStringLiteral("TRepForDet999"))
            .withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
            .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting)
            .withOutputFolder([](TDMTab &) { return QStringLiteral("/tmp"); }, QStringLiteral("C:\\RepQuib\\Email"))
            .previewOnly()
            .replaceStep(14, QStringLiteral("companyHeading"), QStringLiteral("ownHeading"))
            .skipStep(7, QStringLiteral("manufacturerHeading"))
            .addStep(20, QStringLiteral("ownStep"), QStringLiteral("salesPerson"))
            .addStep(20, QStringLiteral("firstStep"));
    // The changes were given for layouts 14, 7 and 20 and come back as 7, 14, 20. Within layout 20
    // the order of the calls is kept, so ownStep stands before firstStep although firstStep would
    // run first.
    EXPECT_EQ(policy.differences(),
              QStringList({"client and manufacturer: as the caller left them", "layout type: REPRES.TipoRelatorio",
                           "output folder: C:\\RepQuib\\Email", "output: preview only",
                           "layout 7: skip manufacturerHeading",
                           "layout 14: replace companyHeading with ownHeading",
                           "layout 20: add ownStep after salesPerson", "layout 20: add firstStep first"}));
}

class PolicyPrintout : public PrintoutFixture {
protected:
    // The caller sets fields.TipRel and opens the queries beforehand. Both dates are fixed to make
    // the result repeatable, and they differ by a day: the file name follows now, not printDate.
    QString printPdf(const PrintoutPolicy &policy)
    {
        fields.EmPdf = 9;
        PrintoutOptions options;
        options.now = QDateTime(QDate(2026, 12, 11), QTime(7, 30, 15));
        options.printDate = QDate(2026, 12, 12);
        return ImprimePedido(dm(), fields, policy, options);
    }
    void positionOrder()
    {
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = 1234")});
        dm().QCapPed.open();
    }
    // QCli and QRep on rows of the caller's choosing.
    void position(SharedQuery &query, const QString &table, int codigo)
    {
        // The shared query is closed first because it may still be open on the row of the previous
        // case. A table name cannot be bound as a parameter, so only the code is.
        query.close();
        query.setSql({QStringLiteral("select * from %1").arg(table), QStringLiteral("where CODIGO = :C")});
        query.setParam(QStringLiteral("C"), codigo);
        query.open();
    }
};

TEST_F(PolicyPrintout, AWindowsOwnStepRunsWhereItsPolicyPutsIt)
{
    positionOrder();
    fields.TipRel = 11; // layout 16
    update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"), QStringLiteral("Av. Brasil"));
    CarregaDadosPedido(dm(), fields);
    TDmRel dmRel(dm());
    report::Report &report = *dmRel.frxReport(16);
    // The steps below write to this list through a reference, so it is declared before the policy
    // that holds them and outlives it.
    QStringList ran;
    const PrintoutPolicy policy =
        PrintoutPolicy(QStringLiteral("own"))
            .withStep(QStringLiteral("ownGrid"),
                      [&ran](FillContext &c) {
                          ran << QStringLiteral("ownGrid %1").arg(c.step.value(QLatin1String("columns")).toInt());
                      })
            .withStep(QStringLiteral("ownName"), [&ran](FillContext &c) {
                ran << QStringLiteral("ownName");
                requiredObject(c.report, QStringLiteral("NomCli")).setText(QStringLiteral("ONLY HERE"));
            })
            .replaceStep(16, QStringLiteral("sizeGridHeading"), QStringLiteral("ownGrid"))
            .addStep(16, QStringLiteral("ownName"), QStringLiteral("clientName"))
            .skipStep(16, QStringLiteral("salesPerson"));
    // The report is filled but not printed, so the effect of each step can be read straight from
    // the report's objects.
    FillContext context{dm(), report, fields};
    PreencheRelatorio(context, 16, policy);
    // ownName follows clientName and therefore has the last word on NomCli. ownGrid stands in for
    // the grid step and still receives that step's columns value, 8.
    EXPECT_EQ(ran, QStringList({"ownName", "ownGrid 8"}));
    EXPECT_EQ(report.FindObject(QStringLiteral("NomCli"))->text(), QStringLiteral("ONLY HERE"));
    EXPECT_EQ(report.FindObject(QStringLiteral("A1"))->text(), QStringLiteral("GG/GG")) << "the shared grid step did not run";
    EXPECT_EQ(report.FindObject(QStringLiteral("TotPed"))->text(), QStringLiteral("Tot.  C /  Imp.:"))
        << "TotIpi 50.25 keeps the caption";
}

TEST_F(PolicyPrintout, TheCallersClientAndTheManufacturersLayoutTypeOrTheOrdersOwn)
{
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 153}, {"NOME", "Pampa Calçados"}, {"RUA", "Rua Um"},
                                       {"RUACOB", ".."}, {"RUAENT", ".."}});
    update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), 9); // layout 18
    const PrintoutPolicy caller =
        PrintoutPolicy(QStringLiteral("caller"))
            .withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
            .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting);
    struct Case {
        const PrintoutPolicy &policy;
        QVariant tipoRelatorio;
        const char *client;   // the client line printed
        const char *protocol; // "Protocolo:" prints in layouts 18 and 19 only
    };
    // QCli stands on client 153 in every case. The order window's policy prints the order's own
    // client 152 all the same, under its account A77, and goes by TipRel. The caller's policy
    // keeps 153 and takes type 9, layout 18, from the manufacturer; when that setting is null it
    // falls back to TipRel 0, so the size grids return and the protocol line goes.
    const Case cases[] = {{orderWindowPrintoutPolicy(), 9, "A77 - Loja Bela Vista Ltda", nullptr},
                          {caller, 9, "153 - Pampa Calçados", "Protocolo:"},
                          {caller, QVariant(), "153 - Pampa Calçados", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.policy.window().toStdString());
        // The setting is stored before QRep is opened, so the row the caller's policy works from
        // already holds this case's value.
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), c.tipoRelatorio);
        positionOrder();
        position(dm().QCli, QStringLiteral("CLIENTE"), 153);
        position(dm().QRep, QStringLiteral("REPRES"), 7);
        // Printing writes into the fields, the output folder for one, so every case starts from
        // fresh ones.
        fields = PrintoutFields();
        fields.TipRel = 0; // the order window's choice: layout 1 or 2
        const QString text = pdfText(printPdf(c.policy));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.client))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Protocolo:")), c.protocol != nullptr);
        EXPECT_EQ(text.contains(QStringLiteral("GG")), c.protocol == nullptr) << "layouts 1 and 2 head with the size grids";
    }
}

TEST_F(PolicyPrintout, AnOutputFolderOfItsOwn)
{
    QTemporaryDir other;
    // Only the temporary folder exists at this point. The subfolder has to be created by the
    // printing itself, or the file check at the end fails.
    const QString folder = other.filePath(QStringLiteral("Email"));
    const PrintoutPolicy policy = PrintoutPolicy(QStringLiteral("folder"))
                                      .withOutputFolder([folder](TDMTab &) { return folder; }, QStringLiteral("test"));
    positionOrder();
    fields.TipRel = 0;
    const QString path = printPdf(policy);
    // The name is P, the order number and the moment of printing as day, month, year and time:
    // 11/12/2026 07:30:15 gives 11122026073015.
    EXPECT_EQ(path, QDir(folder).filePath(QStringLiteral("P1234_11122026073015.pdf")));
    EXPECT_EQ(fields.SCaminho, folder);
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace

} // namespace repquib::testing
