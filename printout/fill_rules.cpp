/*
 * Fills the named objects of an order layout from the shared queries: texts, visibility and number
 * masks. Each rule takes a FillContext and reads the rows on which the queries already stand; only
 * the size grid rule opens a query itself. Objects fetched through requiredObject must exist,
 * while those looked up with FindObject may be absent. Reads wrapped in guarded fall back to a
 * default, and other errors leave the rule as exceptions. Some rules also depend on the fields in
 * c.fields, which clientNameRule changes for whatever runs after it.
 */
#include "printout/fill_rules.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/shown_number.h"
#include "printout/fill_values.h"
#include "printout/printout_fields.h"
#include "printout/size_grids.h"

#include <exception>

namespace repquib {

using report::ReportObject;

namespace {

// A guarded step: an error inside it is dropped without a message.
template <typename Step>
bool guarded(Step &&step)
{
    // The result tells the caller whether the step ran to its end, so it can choose a fallback.
    // Whatever the step changed before throwing stays changed, and a return inside the step counts
    // as success.
    try {
        step();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString nameOfClient(TDMTab &dm)
{
    return printedTextOf(dm.QCli.value(QStringLiteral("Nome")));
}

} // namespace

ReportObject &requiredObject(report::Report &report, const QString &name)
{
    ReportObject *object = report.FindObject(name);
    // The message names both layout and object, so a mismatch between a rule and a layout can be
    // traced. Inside guarded this error is swallowed as well.
    if (!object)
        throw report::ReportError(
            QStringLiteral("O relatório %1 não tem o objeto %2").arg(report.definition().name, name));
    return *object;
}

void deliveryAddressRule(FillContext &c)
{
    struct Step {
        const char *object;
        const char *delivery;
        const char *main;
    };
    static const Step steps[] = {{"RuaEnt", "RuaEnt", "Rua"},
                                 {"BaiEnt", "BairroEnt", "Bairro"},
                                 {"CepEnt", "CepEnt", "Cep"},
                                 {"CidEnt", "CidadeEnt", "Cidade"},
                                 {"UfEnt", "UfEnt", "Uf"}};
    for (const Step &step : steps) {
        ReportObject *object = c.report.FindObject(QLatin1String(step.object));
        if (!object)
            continue;
        QString text;
        // The main address column is read only when reading the delivery column throws, decided
        // separately for each line of the address. That second read is not guarded, so an error
        // there leaves the rule.
        if (!guarded([&] { text = printedTextOf(c.dm.QCli.value(QLatin1String(step.delivery))); }))
            text = printedTextOf(c.dm.QCli.value(QLatin1String(step.main)));
        object->setText(text);
    }
}

void salesPersonRule(FillContext &c)
{
    // Caption and name are hidden together; without the flag both keep the visibility the layout
    // gave them.
    if (!ManufacturerFlags(c.fields.ParEmp).hidesSalesPerson())
        return;
    requiredObject(c.report, QStringLiteral("TitNomVen")).visible = false;
    requiredObject(c.report, QStringLiteral("NomVen")).visible = false;
}

void orderTotalCaptionRule(FillContext &c)
{
    const QVariant totIpi = c.dm.QCapPed.value(QStringLiteral("TotIpi"));
    // A null or zero TotIpi gets the plain caption; with any other amount the layout's own caption
    // stays.
    if (totIpi.isNull() || totIpi.toDouble() == 0.0)
        requiredObject(c.report, QStringLiteral("TotPed")).setText(QStringLiteral("Tot. Pedido:"));
}

bool printsAsCpf(const QString &taxNumber)
{
    qsizetype digits = 0;
    for (const QChar ch : taxNumber)
        digits += ch.isDigit() ? 1 : 0;
    return digits == 11;
}

void taxNumberCaptionsRule(FillContext &c)
{
    static const std::pair<const char *, const char *> captions[] = {
        {"RotCgc", "CGC"}, {"RotCgcCob", "CGCCOB"}, {"RotCgcEnt", "CGCENT"}};
    for (const auto &[name, column] : captions) {
        ReportObject *caption = c.report.FindObject(QLatin1String(name));
        if (!caption)
            continue;
        QString number;
        // The text stays empty when the read fails, which counts as no digits and gives the CNPJ
        // caption.
        guarded([&] { number = textOf(c.dm.QCli.value(QLatin1String(column))); });
        caption->setText(printsAsCpf(number) ? QStringLiteral("CPF.:") : QStringLiteral("CNPJ.:"));
    }
}

void invoiceContactRule(FillContext &c)
{
    // The whole rule is guarded, so a layout without SitNf or EMailNf simply keeps its texts. The
    // returns inside leave only the lambda.
    guarded([&] {
        ReportObject &sitNf = requiredObject(c.report, QStringLiteral("SitNf"));
        ReportObject &emailNf = requiredObject(c.report, QStringLiteral("EMailNf"));
        SharedQuery &q = c.dm.QCliNotFisEle;
        if (!q.isActive() || !q.hasCurrentRow())
            return;
        const std::optional<int> owner = wholeNumberOf(q.value(QStringLiteral("CodCli")));
        const std::optional<int> client = wholeNumberOf(c.dm.QCli.value(QStringLiteral("Codigo")));
        // The contact row is used only when it belongs to the client now on QCli; otherwise
        // another client's regime and e-mail could be printed.
        if (!owner || !client || *owner != *client)
            return;
        const std::optional<int> regime = wholeNumberOf(q.value(QStringLiteral("SitNot")));
        if (regime == 0)
            sitNf.setText(QStringLiteral("Regime Especial Tributário"));
        else if (regime == 1)
            sitNf.setText(QStringLiteral("Simples Nacional"));
        else if (regime == 2)
            sitNf.setText(QStringLiteral("Normal"));
        // The e-mail is written whatever the regime; a null or unlisted SitNot leaves only SitNf
        // untouched.
        emailNf.setText(printedTextOf(q.value(QStringLiteral("Email"))));
    });
}

void clientNameRule(FillContext &c)
{
    ReportObject &nomCli = requiredObject(c.report, QStringLiteral("NomCli"));
    const QString nome = nameOfClient(c.dm);
    nomCli.setText(c.fields.CodCliS + QStringLiteral(" - ") + nome);

    // Guarded in every layout: an account number that cannot be read or is not a whole
    // number leaves the line as written above.
    guarded([&] {
        const QVariant account = c.dm.QNumCli.value(QStringLiteral("Cliente"));
        if (account.isNull() || textOf(account).isEmpty())
            return;
        const std::optional<int> number = wholeNumberOf(account);
        // The comparison uses CodCli as it stands on entry. dispatchClientName therefore calls
        // this rule before it overwrites CodCli with the account number; in the reverse order the
        // two would be equal and the second code would never be added.
        if (!number || *number == c.fields.CodCli)
            return;
        if (ManufacturerFlags(c.fields.ParEmp).showsFactoryClientCode()) {
            // The longer text is stored in the shared field, so later steps see it too, and each
            // run appends again. With CodCliS "77", account 77, CodCli 120 and Codigo 120, the
            // heading becomes "77 / 120 - " and the name.
            c.fields.CodCliS += QStringLiteral(" / ") + textOf(c.dm.QCli.value(QStringLiteral("Codigo")));
            nomCli.setText(c.fields.CodCliS + QStringLiteral(" - ") + nome);
        }
    });
}

void multipleDiscountCaptionRule(FillContext &c)
{
    if (c.dm.QCapPed.value(QStringLiteral("DesMul")).isNull())
        requiredObject(c.report, QStringLiteral("Memo66")).setText(blankText());
}

void valueDiscountCaptionRule(FillContext &c)
{
    double discount = 0;
    guarded([&] { discount = c.dm.QCapPed.value(QStringLiteral("ValDesDig")).toDouble(); });
    // A failed read leaves 0 and so blanks the caption. The amount is compared after rounding to
    // two places, so 0.004 counts as no discount.
    if (roundShown(discount, 2) == 0.0)
        requiredObject(c.report, QStringLiteral("DesCapaTit")).setText(blankText());
}

std::optional<int> companyPriority(FillContext &c)
{
    int priority = 0;
    // wholeNumber throws on a null or non-numeric value; guarded turns that into an empty result,
    // letting the caller choose the default.
    if (!guarded([&] { priority = wholeNumber(c.dm.QUsu, QStringLiteral("Prioridade")); }))
        return std::nullopt;
    return priority;
}

void companyHeadingRule(FillContext &c)
{
    // An unreadable priority is treated as 0, which prints the company's name.
    companyHeadingByPriority(c, companyPriority(c).value_or(0));
}

void companyHeadingByPriority(FillContext &c, int priority)
{
    QString name;
    if (priority == 0 || priority == 1) {
        const QString column = priority == 0 ? QStringLiteral("Nome") : QStringLiteral("NomeFantasia");
        // A failed read of the name prints ".." instead of stopping the printout.
        if (!guarded([&] { name = printedTextOf(c.dm.QUsu.value(column)); }))
            name = QStringLiteral("..");
    }
    ReportObject &nomUsu = requiredObject(c.report, QStringLiteral("NomUsu"));
    nomUsu.setText(name);
    // Name and logo are never visible together, and a priority outside 0 to 2 hides both.
    nomUsu.visible = priority == 0 || priority == 1;
    requiredObject(c.report, QStringLiteral("ImaUsu")).visible = priority == 2;
}

void orderNumberRule(FillContext &c)
{
    ReportObject &own = requiredObject(c.report, QStringLiteral("Memo26"));
    ReportObject &manufacturers = requiredObject(c.report, QStringLiteral("Memo27"));
    // Both start visible so that the outcome depends on PedRep alone: 1 hides Memo27, 2 hides
    // Memo26, and a null or other value shows both.
    own.visible = true;
    manufacturers.visible = true;
    const std::optional<int> pedRep = wholeNumberOf(c.dm.QRep.value(QStringLiteral("PedRep")));
    if (pedRep == 1)
        manufacturers.visible = false;
    else if (pedRep == 2)
        own.visible = false;
}

void sizeGridHeadingRule(FillContext &c, int columns)
{
    static const QString letters = QStringLiteral("ABCDEF");
    // All headings are blanked first, because grids skipped below write nothing and would
    // otherwise keep the layout's texts. The layout must hold A to F and, for each letter, the
    // numbers 1 to columns.
    for (const QChar letter : letters)
        requiredObject(c.report, QString(letter)).setText(blankText());
    for (const QChar letter : letters) {
        for (int i = 1; i <= columns; ++i)
            requiredObject(c.report, letter + QString::number(i)).setText(blankText());
    }
    const int manufacturer = wholeNumber(c.dm.QCapPed, QStringLiteral("CodigoFornecedor"));
    for (int grid = 1; grid <= 6; ++grid) {
        // Each turn reloads the shared QRepTam, so a grid's titles must be copied before the next
        // turn. A SEQ that is 0 or unreadable means there is no such grid, and its headings stay
        // blank.
        AbreGradeTamanhos(c.dm, manufacturer, grid);
        int sequence = 0;
        if (!guarded([&] { sequence = wholeNumber(c.dm.QRepTam, QStringLiteral("SEQ")); }))
            sequence = 0;
        if (sequence == 0)
            continue;
        const QChar letter = letters.at(grid - 1);
        requiredObject(c.report, QString(letter)).setText(QString(letter));
        for (int i = 1; i <= columns; ++i) {
            const QString title = textOf(c.dm.QRepTam.value(QStringLiteral("T%1").arg(i)));
            // A title of "." marks an unused size and leaves the heading blank. For grid 2 and
            // column 3, T3 goes to object B3.
            if (title != QLatin1String("."))
                requiredObject(c.report, letter + QString::number(i)).setText(title);
        }
    }
}

void quantityFormatRule(FillContext &c)
{
    // Whole quantities print whole, others with two decimals; a quantity of three or four still
    // prints with all of them, as the line is worked out with it.
    const std::optional<int> whole = wholeNumberOf(c.dm.QRep.value(QStringLiteral("CasaDecimal")));
    // Only a CasaDecimal of 1 selects the mask without fixed decimals; null or unreadable text
    // falls to the other, where 2.5 prints as 2.50 and 2.125 keeps its three decimals.
    requiredObject(c.report, QStringLiteral("QtdTot"))
        .setDisplayFormat(whole == 1 ? QStringLiteral("##,##0.####") : QStringLiteral("##,##0.00##"));
}

void valueFormatRule(FillContext &c, const QStringList &objects, const QStringList &prices)
{
    // Prices print with the decimals they are used with, so that a line's total is its
    // quantity times its price as printed.
    // The decimals are the rule's; the whole part stays the one the layout was drawn for.
    const bool four = ManufacturerFlags(c.fields.ParEmp).fourDecimalValues();
    const auto setDecimals = [&c](const QString &name, QLatin1String decimals) {
        report::ReportObject &object = requiredObject(c.report, name);
        const QString own = object.displayFormat();
        const qsizetype point = own.indexOf(QLatin1Char('.'));
        // Everything before the point of the layout's mask is kept: "#,##0.00" with four decimals
        // becomes "#,##0.0000". A mask without a point is kept whole, and an empty one gets the
        // default.
        const QString whole = own.isEmpty() ? QStringLiteral("##,###,##0") : point < 0 ? own : own.left(point);
        object.setDisplayFormat(whole + QLatin1Char('.') + decimals);
    };
    for (const QString &name : objects)
        setDecimals(name, four ? QLatin1String("0000") : QLatin1String("00"));
    for (const QString &name : prices)
        setDecimals(name, four ? QLatin1String("0000") : QLatin1String("00##"));
}

} // namespace repquib
