// Every order layout on an order as a real installation holds it, its data as wide as its
// columns: names in capitals, a sales person of 40 characters, two phone numbers in one
// field, 12.500 m of fabric, codes of 20 characters without blanks, prices of four decimals
// whose lines round otherwise than their sum, and a cascade on the order. Each layout prints
// every figure whole, nothing under 6 points, and lines that add up to its total.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/order_parties.h"
#include "orders/order_terms.h"
#include "platform/report/report.h"
#include "printout/order_printout_entry.h"
#include "registrations/client_entry.h"
#include "registrations/client_record.h"
#include "registrations/own_company.h"
#include "registrations/registration_store.h"
#include "tests/pdf_text.h"
#include "tests/printout/layout_choices.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/printout/printed_figures.h"
#include "tests/realistic/realistic_installation.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>

namespace repquib::testing {

namespace {

// Prints one stored order through each entry of kLayoutChoices and checks the result from two
// sides. SetUp stores the company data, client, carriers and order in that order, since each later
// record needs the codes of the earlier ones. For each layout the test calls prepare(), saves the
// report as a PDF and reads the words back with their boxes to check place, size and wholeness.
// The arithmetic then works on the figures of the prepared report itself, as whole
// ten-thousandths, so that only the roundings written out here take place.
const QString kStreet = QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA E SILVA, GALERIA CENTRO-SUL.");
const QString kBillingStreet = QStringLiteral("RUA DESEMBARGADOR MOREIRA DE CASTRO FILHO - FUNDOS");
const QString kDeliveryStreet = QStringLiteral("ESTRADA MUNICIPAL LINHA NOVA BAIXA KM 12 - LOTE 4B");
const QString kOwnPhones = QStringLiteral("(51) 3212-3456 / (51) 3212-3457");
const QString kOwnEmail = QStringLiteral("pedidos.financeiro@quibrepresentacoescomerciais.br");
// Four pieces joined by hyphens, 20 characters in all. The test looks up printed words in this
// string to see where a layout broke it, so it needs its hyphens.
const QString kFabricCode = QStringLiteral("QB10-TENI-2026-10370");

// The percentages of a cascade as the layouts print it ("5% 2,5% ").
std::vector<double> printedCascade(const QString &text)
{
    std::vector<double> steps;
    static const QRegularExpression step(QStringLiteral("(\\d+(?:,\\d+)?)\\s*%"));
    for (auto match = step.globalMatch(text); match.hasNext();)
        steps.push_back(match.next().captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    return steps;
}

// An amount in ten-thousandths taken down by a percentage, to the cent.
qint64 lessPercent(qint64 amount, double percent)
{
    // The inner division by 100 turns ten-thousandths into cents for the rounding, and the last
    // factor turns them back. 1.000,05 is 10000500; 2,5 % of it is 250012,5, or 2500,125 cents,
    // rounded to 2500, which leaves 9750500, printed as 975,05.
    return amount - std::llround(static_cast<double>(amount) * percent / 100 / 100) * 100;
}

class FullWidthLayouts : public RealisticInstallationTest {
protected:
    void SetUp() override
    {
        // The installation's folders, where the order window's printout writes.
        m_home = qgetenv("REPQUIB_HOME");
        // Set before the base SetUp and before any printing, so that whatever looks up
        // REPQUIB_HOME from here on finds the temporary folder. TearDown puts back the value saved
        // above.
        qputenv("REPQUIB_HOME", m_homeFolder.path().toUtf8());
        QDir(m_homeFolder.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
        RealisticInstallationTest::SetUp();
        RealisticInstallation &in = installation();
        in.changeOwnCompany([](OwnCompany &company) {
            company.Telefone = kOwnPhones;
            company.Celular = QStringLiteral("(51) 99876-5432 / (51) 99876-5433 R. 220");
            company.Email = kOwnEmail;
        });
        // Client and carriers come before the order: the order takes m_client, and the store calls
        // at the end take the two carrier codes.
        addClient();
        addCarriers();

        RealisticOrder order;
        order.manufacturer = RealisticInstallation::kWithSizeGrids;
        order.client = m_client;
        order.salesPerson = in.salesPerson();
        order.condition = RealisticInstallation::groupedCondition();
        // The steps apply one after the other, not as a sum: 100,00 less 5 % is 95,00, and 2,5 %
        // of that leaves 92,63 to the cent, where 7,5 % at once would leave 92,50. The test
        // expects exactly these two percentages in print.
        order.orderCascade = {5, 2.5};
        RealisticItem sized;
        sized.product = in.sizedProduct();
        sized.price = QStringLiteral("129,90");
        sized.tipo = QStringLiteral("A");
        // The quantities per size add up to the item's quantity: 6 + 12 + 12 + 6 = 36. Change both
        // together.
        sized.sizes = {6, 12, 12, 6};
        sized.quantity = 36;
        sized.percIpi = QStringLiteral("10");
        RealisticItem fabric;
        fabric.product = in.addProduct(order.manufacturer, kFabricCode,
                                       QStringLiteral("TECIDO TENCEL SARJA 1,50 M DE LARGURA PARA FORRO DE CALÇADOS"),
                                       QStringLiteral("18,9375"));
        fabric.price = QStringLiteral("18,9375");
        fabric.quantity = 12500;
        fabric.unit = QStringLiteral("M");
        fabric.percIpi = QStringLiteral("5");
        // Four at 129,995: 519,98. Two lines of 3 at 10,0015, each 30,0045, print 30,00 and
        // 30,00; their sum, rounded once, would be 60,01.
        RealisticItem fourPlaces;
        fourPlaces.product = in.product(order.manufacturer);
        fourPlaces.price = QStringLiteral("129,995");
        fourPlaces.quantity = 4;
        RealisticItem halfCent;
        halfCent.product = in.sharedCodeProduct(order.manufacturer);
        halfCent.price = QStringLiteral("10,0015");
        halfCent.quantity = 3;
        // The copy keeps price and quantity and changes only the product, so the order holds two
        // separate lines with the same half cent to round.
        RealisticItem otherHalfCent = halfCent;
        otherHalfCent.product = in.addProduct(order.manufacturer, QStringLiteral("TEN-INF-VELCRO-2026B"),
                                              QStringLiteral("TÊNIS INFANTIL VELCRO TRIPLO"), QStringLiteral("10,0015"));
        // A machine of 1.249.999,88, and 1.250,5 m of leather at a net price of four decimals
        // above 1.000 (1.234,50 less 12 % and 3 %): figures as wide as the layouts' columns take.
        RealisticItem machine;
        machine.product = in.addProduct(order.manufacturer, QStringLiteral("MAQ-CORTE-AUTOMATICA"),
                                        QStringLiteral("MÁQUINA DE CORTE AUTOMÁTICA PARA COURO"), QStringLiteral("1.249.999,88"));
        machine.price = QStringLiteral("1.249.999,88");
        machine.unit = QStringLiteral("UN");
        RealisticItem leather;
        // The price is the net one already worked out: 1.234,50 x 0,88 x 0,97 = 1.053,7692. Times
        // 1.250,5 it makes 1.317.738,3846, a line total of 1.317.738,38.
        leather.product = in.addProduct(order.manufacturer, QStringLiteral("COURO-NAPA-PRETO-1,2"),
                                        QStringLiteral("COURO NAPA PRETO 1,2 MM INDÚSTRIA"), QStringLiteral("1.053,7692"));
        leather.price = QStringLiteral("1.053,7692");
        leather.quantity = 1250.5;
        leather.unit = QStringLiteral("M");
        // The test expects seven quantities and, where a layout prints them, seven line totals. An
        // item added or removed here changes both counts there.
        order.items = {sized, fabric, fourPlaces, halfCent, otherHalfCent, machine, leather};
        m_pedido = in.addOrder(order);

        // These calls write to the stored order by its number, so they can only follow addOrder.
        ASSERT_TRUE(storeCarrier(dm(), m_pedido, m_carrier));
        ASSERT_TRUE(storeRedespacho(dm(), m_pedido, m_secondCarrier));
        ASSERT_TRUE(storeFreight(dm(), m_pedido, QStringLiteral("FOB")));
        ASSERT_TRUE(storeFormaPagamento(dm(), m_pedido, QStringLiteral("BOLETO BANCÁRIO")));
    }

    // A client with every column of its addresses as wide as it goes, billing and delivery
    // apart from the main address.
    void addClient()
    {
        // The delivery street has to differ from the main street: with the same street in both,
        // the client prints as with address flag 1, and the layouts chosen by flag 0 would not be
        // reached. The house number has to end in BLOCO2, the word by which the test finds where
        // the number stops.
        const QVariantMap values{
            {QStringLiteral("NOME"), QStringLiteral("COMÉRCIO DE CALÇADOS, BOLSAS E ACESSÓRIOS BELA VISTA DO VALE DOS SINOS LTDA - ME")},
            {QStringLiteral("NOMEFAN"), QStringLiteral("BELA VISTA CALÇADOS, BOLSAS E ACESSÓRIOS DE COURO.")},
            {QStringLiteral("DATACADASTRO"), QDate(2023, 5, 2)},
            {QStringLiteral("IE"), QStringLiteral("096/1234567-89")},
            {QStringLiteral("CGC"), RealisticInstallation::cnpj(11555888)},
            {QStringLiteral("CONTATO"), QStringLiteral("JOANA PEREIRA DA SILVA")},
            {QStringLiteral("RUA"), kStreet},
            {QStringLiteral("NUMERO"), QStringLiteral("1500 - FUNDOS BLOCO2")},
            {QStringLiteral("COMPLEMENTO"), QStringLiteral("SALA 1204, EDIFÍCIO CENTRO SUL")},
            {QStringLiteral("BAIRRO"), QStringLiteral("PARQUE RESIDENCIAL DAS ACÁCIAS")},
            {QStringLiteral("CIDADE"), QStringLiteral("SANTO ANTÔNIO DA PATRULHA - RS")},
            {QStringLiteral("UF"), QStringLiteral("RS")},
            {QStringLiteral("CEP"), QStringLiteral("95500-000")},
            {QStringLiteral("TELEFONE"), QStringLiteral("(51) 3598-1234 / (51) 3598-1235 / (051) 99876-5432")},
            {QStringLiteral("EMAIL"), QStringLiteral("compras.financeiro@belavistacalcadosebolsas.com.br")},
            {QStringLiteral("SUFRAMA"), QStringLiteral("200123456")},
            {QStringLiteral("RUACOB"), kBillingStreet},
            {QStringLiteral("NUMEROCOB"), QStringLiteral("845 - CONJUNTO 3 - B")},
            {QStringLiteral("COMPLEMENTOCOB"), QStringLiteral("CONJUNTO 3, TORRE NORTE")},
            {QStringLiteral("BAIRROCOB"), QStringLiteral("CENTRO HISTÓRICO")},
            {QStringLiteral("CIDADECOB"), QStringLiteral("PORTO ALEGRE")},
            {QStringLiteral("UFCOB"), QStringLiteral("RS")},
            {QStringLiteral("CEPCOB"), QStringLiteral("90010-150")},
            {QStringLiteral("TELEFONECOB"), QStringLiteral("(51) 3221-7788 / (51) 3221-7789")},
            {QStringLiteral("CGCCOB"), RealisticInstallation::cnpj(11555889)},
            {QStringLiteral("IECOB"), QStringLiteral("096/1234567")},
            {QStringLiteral("RUAENT"), kDeliveryStreet},
            {QStringLiteral("NUMEROENT"), QStringLiteral("S/N")},
            {QStringLiteral("COMPLEMENTOENT"), QStringLiteral("PAVILHÃO 2")},
            {QStringLiteral("BAIRROENT"), QStringLiteral("DISTRITO INDUSTRIAL")},
            {QStringLiteral("CIDADEENT"), QStringLiteral("NOVO HAMBURGO")},
            {QStringLiteral("UFENT"), QStringLiteral("RS")},
            {QStringLiteral("CEPENT"), QStringLiteral("93300-000")},
            {QStringLiteral("CGCENT"), RealisticInstallation::cnpj(11555890)},
            {QStringLiteral("IEENT"), QStringLiteral("086/7654321")},
            {QStringLiteral("SITUACAO"), 0},
            {QStringLiteral("CODVEN"), installation().salesPerson()},
        };
        ClientRecord record(dm());
        const ClientSave saved = GravaCliente(record, values, false, 0, QString());
        // The code is taken over only after a successful save; otherwise the failure shows the
        // message that came back with it.
        ASSERT_EQ(saved.status, ClientSave::Status::Saved) << saved.message.toStdString();
        m_client = saved.code;
    }

    void addCarriers()
    {
        RegistrationStore carriers(dm().QTra, QStringLiteral("TRANSP"));
        // Each carrier has three phone numbers in its field. The test looks for the middle one,
        // which has a neighbour on both sides and so shows a wrap at the wrong place on either.
        m_carrier = carriers.insert({{QStringLiteral("DESCRICAO"), QStringLiteral("TRANSPORTADORA RODOVIÁRIA SERRA AZUL LTD")},
                                     {QStringLiteral("FONE"), QStringLiteral("(51) 3714-2200 / (51) 3714-2201 / (051) 99714-2202")},
                                     {QStringLiteral("CNPJ"), RealisticInstallation::cnpj(22333444)}});
        m_secondCarrier = carriers.insert({{QStringLiteral("DESCRICAO"), QStringLiteral("EXPRESSO VALE DO TAQUARI CARGAS E ENCOME")},
                                           {QStringLiteral("FONE"), QStringLiteral("(51) 3748-1100 / (51) 3748-1101 / (051) 99748-1102")},
                                           {QStringLiteral("CNPJ"), RealisticInstallation::cnpj(22333555)}});
    }

    // Gets a layout the way the order window does, through printOrder, with a preview callback
    // that keeps the finished report instead of showing it. The layout follows from the type in
    // the fields and the flag stored with the manufacturer, so the flag is written first. It stays
    // in the database until the next call overwrites it.
    report::PreparedReport prepare(int type, int addressFlag)
    {
        RegistrationStore(dm().QRep, QStringLiteral("REPRES")).update(RealisticInstallation::kWithSizeGrids,
                                                                       {{QStringLiteral("TIPEND"), addressFlag}});
        PrintoutFields fields;
        fields.TipRel = type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        // A fixed date keeps the printed pages the same from one day to the next.
        options.printDate = QDate(2026, 12, 12);
        // The callback writes to a local variable by reference, so it has to run before printOrder
        // returns.
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(dm(), m_pedido, fields, options);
        // If the preview was not called, an empty report goes back, and the caller checks the
        // definition before it uses anything else.
        return prepared ? std::move(*prepared) : report::PreparedReport();
    }

    void TearDown() override
    {
        // A null QByteArray means the variable was not set, which differs from set but empty. Only
        // the first case removes it, so later tests find the environment as it was.
        if (m_home.isNull())
            qunsetenv("REPQUIB_HOME");
        else
            qputenv("REPQUIB_HOME", m_home);
    }

    // Lives as long as the fixture object, so the folder is removed only after TearDown has
    // restored the variable.
    QTemporaryDir m_homeFolder;
    QByteArray m_home;
    int m_client = 0;
    int m_carrier = 0;
    int m_secondCarrier = 0;
    int m_pedido = 0;
};

} // namespace

TEST_F(FullWidthLayouts, EveryLayoutPrintsEveryFigureWholeNothingUnderSixPointsAndLinesThatAddUpToItsTotal)
{
    QTemporaryDir folder;
    // The stored tax total, rounded to cents and then brought to ten-thousandths: 12,34 becomes
    // 1234 and then 123400. It stands in on layouts that do not print the tax themselves.
    const qint64 ipiStored = std::llround(firstValue(dm().DalmorQuib, QStringLiteral("select TOTIPI from CAPPED where PEDIDO = ?"),
                                                     {m_pedido})
                                              .toDouble()
                                          * 100)
                             * 100;
    for (const LayoutChoice &c : kLayoutChoices) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(c.layout).toStdString());
        const report::PreparedReport prepared = prepare(c.type, c.addressFlag);
        ASSERT_TRUE(prepared.definition);
        // Proves that the type and flag really led to the layout meant: type 2 with flag 1 has to
        // give frxReport4. Without this a wrong choice would test one layout twice and another not
        // at all.
        ASSERT_EQ(prepared.definition->name, QStringLiteral("frxReport%1").arg(c.layout));
        const QString path = QDir(folder.path()).filePath(QStringLiteral("layout%1.pdf").arg(c.layout));
        report::savePdf(prepared, path);
        keepPdfForLooking(path);

        // Nothing drawn over anything; nothing cut short but a street, before its number.
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        const QStringList faults = wordBoxFaults(prepared, pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        const QString copied = pdfTextAsCopied(path);
        // The expression takes the characters directly before each ellipsis, back to the last
        // blank. "KUBITS…" gives KUBITS, which is part of kStreet and allowed; a cut product name
        // is not.
        for (auto cut = QRegularExpression(QStringLiteral("(\\S*)…")).globalMatch(copied); cut.hasNext();) {
            const QString stem = cut.next().captured(1);
            const bool street = kStreet.contains(stem) || kBillingStreet.contains(stem) || kDeliveryStreet.contains(stem);
            // An empty stem has to be refused on its own, because contains() is true for an empty
            // string and would let a lone ellipsis pass as a street.
            EXPECT_TRUE(!stem.isEmpty() && street) << "cut short: " << stem.toStdString();
        }
        // Every word inside the margins, the page number too; the house number clear of the
        // caption after it.
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const QRectF printable = QRectF(QPointF(0, 0), pages[p].size).adjusted(9.9, 9.9, -9.9, -9.9);
            // Zero means the house number is not on this page. A first pass over all the words
            // finds its end, so the second does not depend on the order in which the PDF gives
            // number and caption.
            double numberEnds = 0;
            for (const PdfWord &word : pages[p].words) {
                EXPECT_TRUE(printable.contains(word.box)) << "page " << p + 1 << ": " << word.text.toStdString() << " at "
                                                          << word.box.right() << " mm";
                if (word.text == QLatin1String("BLOCO2"))
                    numberEnds = word.box.right();
            }
            for (const PdfWord &word : pages[p].words) {
                // The 1 mm allowance keeps a caption that slightly overlaps the number in the
                // check. With the number ending at 100 mm, a caption at 99,5 is looked at and
                // fails, one at 100,5 passes, and one at 99 or further left is skipped.
                if (numberEnds > 0 && word.text.startsWith(QLatin1String("Comp")) && word.box.left() > numberEnds - 1) {
                    EXPECT_GE(word.box.left() - numberEnds, 0.5) << "the house number touches " << word.text.toStdString();
                }
            }
        }

        // Phones wrap between the numbers, codes at their marks: each number and each piece
        // of the code prints whole wherever a layout prints it.
        QString text;
        for (const PdfWordPage &page : pages)
            text += page.lines();
        for (const char *phone : {"(51) 3212-3456", "(51) 3212-3457", "(51) 3598-1234", "(51) 3714-2201", "(51) 3748-1101"}) {
            const QString number = QString::fromLatin1(phone);
            // mid(5) drops the area code and its blank: "(51) 3212-3456" becomes "3212-3456". A
            // layout that leaves the phone out passes, but one that prints the local part apart
            // from its area code fails.
            if (text.contains(number.mid(5))) {
                EXPECT_TRUE(text.contains(number)) << phone;
            }
        }
        for (const PdfWordPage &page : pages) {
            for (const PdfWord &word : page.words) {
                const qsizetype at = kFabricCode.indexOf(word.text);
                // One or two characters could match the code by chance, so they are passed over.
                if (word.text.size() < 3 || at < 0)
                    continue;
                const qsizetype end = at + word.text.size();
                // A piece has to start at the beginning or right after a hyphen, and end at the
                // end or with its own hyphen. "TENI-" covers 5 to 10 and passes; "2026-103" ends
                // after a 3 and fails. "TENI" with the hyphen carried to the next line fails too.
                EXPECT_TRUE((at == 0 || kFabricCode.at(at - 1) == QLatin1Char('-'))
                            && (end == kFabricCode.size() || kFabricCode.at(end - 1) == QLatin1Char('-')))
                    << "the code breaks inside a piece: " << word.text.toStdString();
            }
        }

        // Nothing set under 6 points.
        for (const double size : pdfSmallestTextSizes(path))
            EXPECT_GE(size, 5.99);

        // Every number prints as one word on its line: 1.249.999,88 never as "1." over
        // "249.999,88", 12.500,5 never as "12500" over ",5".
        static const QRegularExpression oneNumber(QStringLiteral("^-?[\\d.,]*\\d[\\d.,]*$"));
        for (std::size_t p = 0; p < pages.size() && p < prepared.pages.size(); ++p) {
            for (const report::PreparedItem &item : prepared.pages[p].items) {
                // Only items whose whole text is a number are checked: 12.500,5 is, while a
                // percentage with its sign or a code with letters is not.
                if (!oneNumber.match(item.text).hasMatch())
                    continue;
                // The box is widened a little, more in height than in width, and the word's centre
                // has to fall inside it. The same number elsewhere on the page therefore does not
                // count for this item.
                const QRectF line = item.rect.adjusted(-0.2, -1, 0.2, 1);
                const bool whole = std::any_of(pages[p].words.begin(), pages[p].words.end(), [&](const PdfWord &word) {
                    return word.text == item.text && line.contains(word.box.center());
                });
                EXPECT_TRUE(whole) << "page " << p + 1 << ": " << item.text.toStdString() << " is not one word";
            }
        }

        // The lines add up: each line total is its quantity times its price as printed; their
        // sum less the taxes, taken down by the printed cascade step by step, is Tot.Sem Imp.
        // (the cascade's printed amount is what the steps take); with the taxes it is the total. Tot.Bruto adds up each quantity times its gross price,
        // to the cent line by line as the line totals.
        const std::vector<PrintedText> texts = printedTexts(prepared);
        const auto quantities = itemColumn(texts, QStringLiteral("[frxDBDataset2.QtdTotal]"));
        const auto prices = itemColumn(texts, QStringLiteral("[frxDBDataset2.PrecoUnitario]"));
        const auto grossPrices = itemColumn(texts, QStringLiteral("[frxDBDataset2.ValorDigitado]"));
        const auto lines = itemColumn(texts, QStringLiteral("[frxDBDataset2.TotalLinha]"));
        // Each layout has to print the quantities, and the loops below index them by line, so a
        // wrong count ends the test here. Prices, gross prices and line totals may be absent; the
        // checks that need them are then skipped.
        ASSERT_EQ(quantities.size(), 7u);
        // Reads a figure in ten-thousandths. Text that is no number is reported and counts as
        // zero, so the remaining checks still run.
        auto number = [](const report::PreparedItem *item) {
            const std::optional<qint64> n = printedNumber(item->text);
            EXPECT_TRUE(n) << item->text.toStdString();
            return n.value_or(0);
        };
        qint64 lineSum = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lineSum += number(lines[i]);
            if (prices.size() == lines.size()) {
                const qint64 product = number(quantities[i]) * number(prices[i]); // hundred-millionths
                // Adding half a cent before the whole-number division rounds to the cent, and the
                // factor 100 returns to ten-thousandths. 3 x 10,0015 is 30000 x 100015 =
                // 3000450000; with 500000 added and divided by 1000000 it gives 3000 cents, so
                // 30,00. The largest products here are near 1,3 x 10^14, far inside qint64.
                EXPECT_EQ(number(lines[i]), (product + 500000) / 1000000 * 100)
                    << quantities[i]->text.toStdString() << " x " << prices[i]->text.toStdString();
            }
        }
        const std::optional<qint64> total = besideCaption(texts, captionOf(c.totalCaption));
        ASSERT_TRUE(total);
        const std::optional<qint64> net = besideCaption(texts, captionOf("Tot.Sem Imp.:"));
        const std::optional<qint64> ipi = besideCaption(texts, captionOf("Tot.de Ipi:"));
        // The printed tax goes first, so that the page has to agree with itself; the stored one
        // serves only where the caption is missing.
        const qint64 taxes = ipi.value_or(ipiStored);
        // A layout without line totals has nothing to add up, so for it the sums below are
        // skipped.
        if (!lines.empty()) {
            EXPECT_EQ(lines.size(), 7u);
            // The taxes come off before the cascade and go back on after it, so the discount does
            // not touch them. Lines of 1.100,00 with 100,00 of tax: 1.000,00 goes to 950,00 and
            // then 926,25, the net figure; the cascade takes 73,75, and the total is 1.026,25.
            qint64 cascaded = lineSum - taxes;
            QString desMul;
            for (const PrintedText &p : texts) {
                if (p.item->object->text() == QLatin1String("[frxDBDataset1.DescontoMultiplo]"))
                    desMul = p.item->text;
            }
            // If the layout has no cascade object, the text stays empty and this fails, so a
            // layout with line totals has to print the cascade too. Both values are exact as
            // doubles, so comparing them directly holds.
            EXPECT_EQ(printedCascade(desMul), (std::vector<double>{5, 2.5})) << desMul.toStdString();
            for (const double step : printedCascade(desMul))
                cascaded = lessPercent(cascaded, step);
            // Beside its percentages the cascade prints what it takes off the lines.
            EXPECT_EQ(printedNumber(desMul.section(QLatin1Char('='), 1)), lineSum - taxes - cascaded) << desMul.toStdString();
            if (net) {
                EXPECT_EQ(*net, cascaded) << shownUnits(*net).toStdString() << " from lines " << shownUnits(lineSum).toStdString();
            }
            EXPECT_EQ(*total, cascaded + taxes) << shownUnits(*total).toStdString();
        }
        // Checked only where a layout prints both the gross total and the gross price of each
        // line, since one without the other leaves nothing to compare.
        if (const std::optional<qint64> gross = besideCaption(texts, captionOf("Tot.Bruto:")); gross && !grossPrices.empty()) {
            qint64 sum = 0;
            // Rounded line by line before adding, as for the line totals: two lines of 30,0045
            // count as 30,00 each and make 60,00, where rounding their sum would give 60,01.
            for (std::size_t i = 0; i < grossPrices.size(); ++i)
                sum += (number(quantities[i]) * number(grossPrices[i]) + 500000) / 1000000 * 100;
            EXPECT_EQ(*gross, sum);
        }
    }
}

} // namespace repquib::testing
