// The fill rules shared by the order layouts: inputs in the tables, object states out.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/fill_rules.h"
#include "printout/order_data.h"
#include "printout/report_data_module.h"
#include "tests/printout/printout_fixture.h"

#include <functional>

namespace repquib::testing {

namespace {

// Tests change the tables first, call fill() with one rule and then look at the objects of the
// report it returns. The loaded order data stays in the fixture's fields, where a test can check
// it too.
class FillRules : public PrintoutFixture {
protected:
    // Loads the order as the builder does and applies one rule to a fresh copy of a layout.
    report::Report &fill(int layout, const std::function<void(FillContext &)> &rule)
    {
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = 1234")});
        // Opened on every call, so a change a test has just made to CAPPED is in the row that the
        // rule reads.
        dm().QCapPed.open();
        fields.TipRel = 0;
        CarregaDadosPedido(dm(), fields);
        // Replacing m_dmRel destroys the report returned by the previous call. A test must finish
        // its checks on one report before it calls fill() again.
        m_dmRel = std::make_unique<TDmRel>(dm());
        report::Report &report = *m_dmRel->frxReport(layout);
        FillContext context{dm(), report, fields};
        rule(context);
        return report;
    }

    // Takes the switch positions as a comma-separated list counted from 1, each within 1 to 70.
    // "9" sets flags[8] and leaves the other 69 at '0'; an empty string gives all zeros.
    void setSwitches(const QString &ones)
    {
        execute(QStringLiteral("PAREMP"), QStringLiteral("delete from PAREMP"));
        // Closed so that a QParEmp left open by an earlier fill() cannot go on answering with the
        // old flags.
        dm().QParEmp.close();
        QString flags(70, QLatin1Char('0'));
        for (const QString &position : ones.split(QLatin1Char(','), Qt::SkipEmptyParts))
            flags[position.toInt() - 1] = QLatin1Char('1');
        insert(QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", flags}});
    }

    // Both helpers use the found object without a check, so the name must exist in the layout; a
    // test for a missing object calls FindObject itself.
    static QString text(report::Report &r, const char *name) { return r.FindObject(QLatin1String(name))->text(); }
    static bool shown(report::Report &r, const char *name) { return r.FindObject(QLatin1String(name))->visible; }

private:
    std::unique_ptr<TDmRel> m_dmRel;
};

TEST_F(FillRules, OrderTotalCaptionReadsTheIpiTotal)
{
    // Null counts as zero, and the smallest amount of one cent already changes the caption.
    const std::vector<std::pair<QVariant, QString>> cases{
        {0.0, QStringLiteral("Tot. Pedido:")},
        {QVariant(), QStringLiteral("Tot. Pedido:")},
        {0.01, QStringLiteral("Tot.  C /  Imp.:")},
        {50.25, QStringLiteral("Tot.  C /  Imp.:")}};
    for (const auto &[totIpi, caption] : cases) {
        SCOPED_TRACE(totIpi.toString().toStdString());
        update(QStringLiteral("CAPPED"), QStringLiteral("TOTIPI"), totIpi);
        EXPECT_EQ(text(fill(1, orderTotalCaptionRule), "TotPed"), caption);
    }
}

TEST_F(FillRules, SalesPersonHiddenBySwitchNine)
{
    report::Report &shownReport = fill(2, salesPersonRule);
    EXPECT_TRUE(shown(shownReport, "TitNomVen"));
    EXPECT_TRUE(shown(shownReport, "NomVen"));
    // Set after the checks on the first report, because the next fill() replaces it.
    setSwitches(QStringLiteral("9"));
    report::Report &hidden = fill(2, salesPersonRule);
    EXPECT_FALSE(shown(hidden, "TitNomVen"));
    EXPECT_FALSE(shown(hidden, "NomVen"));
}

TEST_F(FillRules, InvoiceContactFromTheClientsInvoiceRow)
{
    struct Case {
        QVariant sitNot;
        bool hasRow;
        QString regime;
        QString email;
    };
    // SITNOT 0, 1 and 2 have a text; 3 and null print an empty regime but keep the e-mail address.
    // In the last case the client has no row, and both come out empty.
    const std::vector<Case> cases{
        {0, true, QStringLiteral("Regime Especial Tributário"), QStringLiteral("nfe@belavista.com.br")},
        {1, true, QStringLiteral("Simples Nacional"), QStringLiteral("nfe@belavista.com.br")},
        {2, true, QStringLiteral("Normal"), QStringLiteral("nfe@belavista.com.br")},
        {3, true, QString(), QStringLiteral("nfe@belavista.com.br")},
        {QVariant(), true, QString(), QStringLiteral("nfe@belavista.com.br")},
        {1, false, QString(), QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sitNot.toString().toStdString());
        execute(QStringLiteral("CLINOTFISELE"), QStringLiteral("delete from CLINOTFISELE"));
        if (c.hasRow)
            insert(QStringLiteral("CLINOTFISELE"), {{"CODCLI", 152}, {"SITNOT", c.sitNot}, {"EMAIL", "nfe@belavista.com.br"}});
        report::Report &r = fill(3, invoiceContactRule);
        EXPECT_EQ(text(r, "SitNf"), c.regime);
        // The layout spells the name differently, so this passes only because FindObject ignores
        // case.
        EXPECT_EQ(text(r, "EMailNf"), c.email) << "found as EmailNF";
    }
}

TEST_F(FillRules, ClientNameWithTheAccountNumberAndSwitchSix)
{
    struct Case {
        QVariant account; // null: no NUMCLI row
        QString switches;
        QString line;
    };
    // Switch 6 adds the client's own code after the account number, as in "812 / 152", when the
    // account is a number other than that code. "A12" is not a number and "152" is the code
    // itself, so both stay single. An empty account or a missing row falls back to 152.
    const std::vector<Case> cases{
        {QStringLiteral("A77"), QString(), QStringLiteral("A77 - Loja Bela Vista Ltda")},
        {QStringLiteral("A12"), QStringLiteral("6"), QStringLiteral("A12 - Loja Bela Vista Ltda")},
        {QStringLiteral("812"), QStringLiteral("6"), QStringLiteral("812 / 152 - Loja Bela Vista Ltda")},
        {QStringLiteral("812"), QString(), QStringLiteral("812 - Loja Bela Vista Ltda")},
        {QStringLiteral("152"), QStringLiteral("6"), QStringLiteral("152 - Loja Bela Vista Ltda")},
        {QStringLiteral(""), QStringLiteral("6"), QStringLiteral("152 - Loja Bela Vista Ltda")},
        {QVariant(), QStringLiteral("6"), QStringLiteral("152 - Loja Bela Vista Ltda")}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.account.toString() + QLatin1Char('/') + c.switches).toStdString());
        execute(QStringLiteral("NUMCLI"), QStringLiteral("delete from NUMCLI"));
        if (!c.account.isNull())
            insert(QStringLiteral("NUMCLI"), {{"CodigoRepres", 7}, {"CodigoCliente", 152}, {"Cliente", c.account}});
        setSwitches(c.switches);
        report::Report &r = fill(1, clientNameRule);
        EXPECT_EQ(text(r, "NomCli"), c.line);
        // This rule leaves CodCli alone: it stays 152 even when the line shows account 812.
        EXPECT_EQ(fields.CodCli, 152);
    }
}

TEST_F(FillRules, MultipleDiscountCaptionBlankedOnlyForNull)
{
    // A null prints a blank in place of the caption, while an empty string, set below, keeps the
    // layout's own. The second fill() works on a fresh report, so the blank from the first cannot
    // carry over.
    update(QStringLiteral("CAPPED"), QStringLiteral("DESMUL"), QVariant());
    EXPECT_EQ(text(fill(1, multipleDiscountCaptionRule), "Memo66"), QStringLiteral(" "));
    update(QStringLiteral("CAPPED"), QStringLiteral("DESMUL"), QStringLiteral(""));
    EXPECT_EQ(text(fill(1, multipleDiscountCaptionRule), "Memo66"), QStringLiteral("Desc.Mult.:"));
}

TEST_F(FillRules, CompanyHeadingByPriority)
{
    struct Case {
        QVariant priority;
        QString name;
        bool nameShown;
        bool logoShown;
    };
    // 0 and null print the full name, 1 the short one and 2 the logo alone. With 5 neither is
    // visible, so an unlisted priority must not fall back to the name.
    const std::vector<Case> cases{{0, QStringLiteral("Quib Representações"), true, false},
                                  {1, QStringLiteral("Quib"), true, false},
                                  {2, QString(), false, true},
                                  {5, QString(), false, false},
                                  {QVariant(), QStringLiteral("Quib Representações"), true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.priority.toString().toStdString());
        update(QStringLiteral("USUARIO"), QStringLiteral("PRIORIDADE"), c.priority);
        report::Report &r = fill(3, companyHeadingRule);
        EXPECT_EQ(text(r, "NomUsu"), c.name);
        EXPECT_EQ(shown(r, "NomUsu"), c.nameShown);
        EXPECT_EQ(shown(r, "ImaUsu"), c.logoShown);
    }
}

TEST_F(FillRules, OrderNumbersByNumberingChoice)
{
    // 1 keeps Memo26 alone and 2 keeps Memo27 alone; 0 and null show both.
    const std::vector<std::tuple<QVariant, bool, bool>> cases{
        {0, true, true}, {QVariant(), true, true}, {1, true, false}, {2, false, true}};
    for (const auto &[pedRep, own, manufacturers] : cases) {
        SCOPED_TRACE(pedRep.toString().toStdString());
        update(QStringLiteral("REPRES"), QStringLiteral("PEDREP"), pedRep);
        report::Report &r = fill(1, orderNumberRule);
        EXPECT_EQ(shown(r, "Memo26"), own);
        EXPECT_EQ(shown(r, "Memo27"), manufacturers);
    }
}

TEST_F(FillRules, SizeGridHeadingShowsOnlyTheGridsTheManufacturerHas)
{
    // The lambda supplies the number of size columns per grid, which fill() cannot pass on: 10
    // here and 15 for layout 3 below. Object names join the grid letter and the column, so "C10"
    // is the tenth size of the third grid.
    report::Report &r = fill(1, [](FillContext &c) { sizeGridHeadingRule(c, 10); });
    EXPECT_EQ(text(r, "A"), QStringLiteral("A"));
    EXPECT_EQ(text(r, "A1"), QStringLiteral("P"));
    EXPECT_EQ(text(r, "A5"), QStringLiteral("XG"));
    EXPECT_EQ(text(r, "A6"), QStringLiteral(" ")) << "a title \".\" stays blank";
    // A grid the manufacturer lacks has its letter blanked along with its sizes. The blank is a
    // single space, not an empty string.
    EXPECT_EQ(text(r, "B"), QStringLiteral(" "));
    EXPECT_EQ(text(r, "B1"), QStringLiteral(" "));
    EXPECT_EQ(text(r, "C"), QStringLiteral("C"));
    EXPECT_EQ(text(r, "C10"), QStringLiteral("43"));
    EXPECT_EQ(text(r, "F10"), QStringLiteral(" "));
    // The rule goes through the grids by the SEQ parameter and ends on the sixth even though grids
    // are missing, so whatever reads QRepTam afterwards sees that one.
    EXPECT_EQ(dm().QRepTam.param(QStringLiteral("SEQ")).toInt(), 6) << "QRepTam is left on grid 6";

    // Column 15 has a size in grid C, while grid A, whose titles end earlier, prints a blank
    // there.
    report::Report &wide = fill(3, [](FillContext &c) { sizeGridHeadingRule(c, 15); });
    EXPECT_EQ(text(wide, "C15"), QStringLiteral("48"));
    EXPECT_EQ(text(wide, "A15"), QStringLiteral(" "));
}

TEST_F(FillRules, DeliveryAddressFallsBackToTheMainAddressAndSkipsMissingObjects)
{
    update(QStringLiteral("CLIENTE"), QStringLiteral("CIDADEENT"), QStringLiteral("Bento Gonçalves"));
    update(QStringLiteral("CLIENTE"), QStringLiteral("BAIRROENT"), QVariant());
    report::Report &r = fill(3, deliveryAddressRule);
    EXPECT_EQ(text(r, "CidEnt"), QStringLiteral("Bento Gonçalves"));
    EXPECT_EQ(text(r, "BaiEnt"), QString()) << "a null delivery column prints empty";
    // Layout 1 has no RuaEnt object, so getting through this call shows that the rule passes over
    // objects it does not find. FindObject returns null for them, which text() could not take.
    report::Report &none = fill(1, deliveryAddressRule);
    EXPECT_EQ(none.FindObject(QStringLiteral("RuaEnt")), nullptr);
}

TEST_F(FillRules, NumberFormatsFollowTheManufacturersChoices)
{
    // Whole quantities without decimals, others with two, a fraction always with its own (up
    // to the four it is kept with); line totals with two decimals and prices with the two to
    // four they are used with; all with four decimals at the manufacturer's choice.
    report::Report r(report::ReportDefinition{});
    // A bare report with the three objects the two rules look up, so the formats checked below
    // come from the rules and not from a layout.
    r.definition().pageObjects.resize(3);
    r.definition().pageObjects[0].name = QStringLiteral("QtdTot");
    r.definition().pageObjects[1].name = QStringLiteral("PrecoUnitario");
    r.definition().pageObjects[2].name = QStringLiteral("PreTot");
    struct Case {
        int casaDecimal;
        QString switches;
        QString quantity;
        QString price;
        QString total;
    };
    // In these masks 0 is a digit that is always printed and # one printed when needed: 2.5
    // becomes 2.50 under "##,##0.00##" and stays 2.5 under "##,##0.####".
    const Case cases[] = {
        {0, QString(), QStringLiteral("##,##0.00##"), QStringLiteral("##,###,##0.00##"), QStringLiteral("##,###,##0.00")},
        {1, QStringLiteral("11"), QStringLiteral("##,##0.####"), QStringLiteral("##,###,##0.0000"), QStringLiteral("##,###,##0.0000")}};
    for (const Case &c : cases) {
        update(QStringLiteral("REPRES"), QStringLiteral("CASADECIMAL"), c.casaDecimal);
        setSwitches(c.switches);
        // fill() serves here to load the order and build a context. The rules get a second context
        // with the same data module and fields but with r as the report, so the layout that fill()
        // returns is left unused.
        fill(1, [&](FillContext &context) {
            FillContext own{context.dm, r, context.fields};
            quantityFormatRule(own);
            // The first list receives the format for totals and the second the one for prices. The
            // names are in lower case and still reach PreTot and PrecoUnitario.
            valueFormatRule(own, {QStringLiteral("pretot")}, {QStringLiteral("precounitario")});
        });
        // r is shared by both cases, so the second one also shows that the rules replace a format
        // set earlier.
        EXPECT_EQ(r.FindObject(QStringLiteral("QtdTot"))->displayFormat(), c.quantity);
        EXPECT_EQ(r.FindObject(QStringLiteral("PrecoUnitario"))->displayFormat(), c.price);
        EXPECT_EQ(r.FindObject(QStringLiteral("PreTot"))->displayFormat(), c.total);
    }
}

} // namespace

} // namespace repquib::testing
