// The order's paper as a user's data makes it, on every layout: texts left empty in the
// registrations and the order print as nothing, not as the marks they are stored with; an order
// with discounts in value and a cascade on the order prints what the cascade takes, so that its
// lines, the cascade and the total add up as printed; line totals of millions at four decimals
// print whole at 6 points at least.
#include "data/dmtab.h"
#include "data/empty_mark.h"
#include "data/option_flags.h"
#include "platform/report/report.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "registrations/client_entry.h"
#include "registrations/client_record.h"
#include "registrations/own_company.h"
#include "registrations/registration_store.h"
#include "tests/pdf_text.h"
#include "tests/printout/layout_choices.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/printout/printed_order.h"
#include "tests/realistic/realistic_installation.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace repquib::testing {

namespace {

const QLocale kPaperLocale(QLocale::Portuguese, QLocale::Brazil);

// A word that is nothing but the mark of an empty text.
bool isMarkWord(const QString &word)
{
    static const QRegularExpression mark(QStringLiteral("^\\.{1,2}$"));
    return mark.match(word).hasMatch();
}

class OrderPaper : public RealisticInstallationTest {
protected:
    void SetUp() override
    {
        // The installation's folders, where the order window's printout writes.
        m_home = qgetenv("REPQUIB_HOME");
        qputenv("REPQUIB_HOME", m_homeFolder.path().toUtf8());
        QDir(m_homeFolder.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
        RealisticInstallationTest::SetUp();
    }

    void TearDown() override
    {
        if (m_home.isNull())
            qunsetenv("REPQUIB_HOME");
        else
            qputenv("REPQUIB_HOME", m_home);
    }

    static constexpr int kManufacturer = RealisticInstallation::kWithSizeGrids;

    // An order of the installation's client of one item per line given, typed as the item
    // screen takes them, with the order's cascade.
    int addOrder(int client, std::vector<RealisticItem> items, std::vector<double> cascade = {})
    {
        RealisticOrder order;
        order.manufacturer = kManufacturer;
        order.client = client;
        order.salesPerson = installation().salesPerson();
        order.condition = RealisticInstallation::termCondition();
        order.items = std::move(items);
        order.orderCascade = std::move(cascade);
        return installation().addOrder(order);
    }

    // A client whose goods go to another street than its own, so that the manufacturer's address
    // flag chooses between the two layouts of a type.
    int deliveryClient()
    {
        return installation().addClient(
            QStringLiteral("DEPÓSITO DE CALÇADOS E ARTIGOS DE COURO DO VALE DO RIO DOS SINOS INDÚSTRIA LTDA."),
            QStringLiteral("DEPÓSITO VALE DOS SINOS - CALÇADOS NOVO HAMBURGO"), RealisticInstallation::cnpj(44555666),
            {{QStringLiteral("RUAENT"), QStringLiteral("AVENIDA DOS ESTADOS, DEPÓSITO 7, PAVILHÃO SUL")},
             {QStringLiteral("BAIRROENT"), QStringLiteral("DISTRITO INDUSTRIAL")},
             {QStringLiteral("CIDADEENT"), QStringLiteral("NOVO HAMBURGO")},
             {QStringLiteral("UFENT"), QStringLiteral("RS")},
             {QStringLiteral("CEPENT"), QStringLiteral("93300-000")}});
    }

    RealisticItem item(const QString &code, const QString &price, double quantity, const QString &valueDiscount = QString())
    {
        RealisticItem typed;
        typed.product = installation().addProduct(kManufacturer, code, QStringLiteral("CINTO DE COURO LEGÍTIMO ") + code, price);
        typed.price = price;
        typed.quantity = quantity;
        typed.valueDiscount = valueDiscount;
        return typed;
    }

    // The order on one layout, prepared as the order window's preview prepares it.
    report::PreparedReport prepare(int pedido, const LayoutChoice &choice)
    {
        RegistrationStore(dm().QRep, QStringLiteral("REPRES")).update(kManufacturer, {{QStringLiteral("TIPEND"), choice.addressFlag}});
        PrintoutFields fields;
        fields.TipRel = choice.type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.printDate = QDate(2026, 12, 12);
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(dm(), pedido, fields, options);
        return prepared ? std::move(*prepared) : report::PreparedReport();
    }

    QString pdfOf(const report::PreparedReport &prepared, const QString &name)
    {
        const QString path = QDir(m_pdfs.path()).filePath(name + QStringLiteral(".pdf"));
        report::savePdf(prepared, path);
        keepPdfForLooking(path);
        return path;
    }

    // The plain text of the order as the order query prints it: its remark read from the order.
    QStringList plainText(int pedido)
    {
        dm().QCapPed.close();
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        dm().QCapPed.setParam(QStringLiteral("Pedido"), pedido);
        dm().QCapPed.open();
        const QString remark = SharedQuery::textOf(dm().QCapPed.value(QStringLiteral("OBSERVACAO")));
        return plainTextLines(readPlainTextOrder(dm(), remark), kPaperLocale);
    }

    QTemporaryDir m_pdfs;

private:
    QTemporaryDir m_homeFolder;
    QByteArray m_home;
};

// The words printed within the box of the first object that prints a field.
QString printedField(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages, const QString &field)
{
    for (std::size_t p = 0; p < prepared.pages.size() && p < pages.size(); ++p) {
        for (const report::PreparedItem &item : prepared.pages[p].items) {
            if (item.object->text() != field)
                continue;
            QStringList words;
            for (const QStringList &line : wordLinesWithin(pages[p], item.rect))
                words << line;
            return words.join(QLatin1Char(' '));
        }
    }
    return QString();
}

} // namespace

TEST_F(OrderPaper, TextsLeftEmptyPrintAsNothingOnEveryLayoutAndThePlainText)
{
    // The own company with no mobile phone, contact or e-mail, as its window stores emptied
    // fields.
    installation().changeOwnCompany([](OwnCompany &company) {
        company.Celular = emptyMark();
        company.Contato = emptyMark();
        company.Email = emptyMark();
        company.Fax = emptyMark();
        company.Web = emptyMark();
    });
    // A client typed with its name, CNPJ, phone and delivery street only: every other text field
    // of the registration left empty, as the window hands them to the save.
    QVariantMap typed;
    for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
        if (column.type == ColumnType::Varchar || column.type == ColumnType::TextBlob)
            typed.insert(column.name, QString());
    }
    const QString name = QStringLiteral("COMÉRCIO DE CALÇADOS E ACESSÓRIOS NOVA ESPERANÇA DO VALE DOS SINOS LTDA FILIAL 3");
    typed.insert({{QStringLiteral("NOME"), name},
                  {QStringLiteral("CGC"), RealisticInstallation::cnpj(33444555)},
                  {QStringLiteral("TELEFONE"), QStringLiteral("(51) 3594-7788")},
                  {QStringLiteral("RUAENT"), QStringLiteral("ESTRADA MUNICIPAL LINHA NOVA BAIXA KM 12")},
                  {QStringLiteral("DATACADASTRO"), QDate(2024, 3, 4)},
                  {QStringLiteral("SITUACAO"), 0},
                  {QStringLiteral("CODVEN"), installation().salesPerson()}});
    ClientRecord record(dm());
    const ClientSave saved = GravaCliente(record, typed, false, 0, QString());
    ASSERT_EQ(saved.status, ClientSave::Status::Saved) << saved.message.toStdString();
    for (const char *column : {"NOMEFAN", "RUA", "CIDADE", "BAIRRO", "EMAIL", "UF", "IE"})
        ASSERT_EQ(firstValue(dm().DalmorQuib, QStringLiteral("select %1 from CLIENTE where CODIGO = ?").arg(QLatin1String(column)),
                             {saved.code})
                      .toString(),
                  emptyMark())
            << column;

    // An order with no carrier, freight, buyer's order or remark, and an item without colour.
    const int pedido = addOrder(saved.code, {item(QStringLiteral("CINTO-COURO-NATURAL1"), QStringLiteral("89,90"), 12)});
    ASSERT_EQ(firstValue(dm().DalmorQuib, QStringLiteral("select FRETE from CAPPED where PEDIDO = ?"), {pedido}).toString(),
              QStringLiteral("."));
    ASSERT_EQ(firstValue(dm().DalmorQuib, QStringLiteral("select COR from IMPPED where PEDIDO = ?"), {pedido}).toString(),
              QStringLiteral("."));

    for (const LayoutChoice &choice : kLayoutChoices) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(choice.layout).toStdString());
        const report::PreparedReport prepared = prepare(pedido, choice);
        ASSERT_TRUE(prepared.definition);
        ASSERT_EQ(prepared.definition->name, QStringLiteral("frxReport%1").arg(choice.layout));
        const QString path = pdfOf(prepared, QStringLiteral("vazios%1").arg(choice.layout));
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        QString text;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            text += pages[p].lines();
            for (const PdfWord &word : pages[p].words) {
                EXPECT_FALSE(isMarkWord(word.text)) << "page " << p + 1 << " prints \"" << word.text.toStdString() << "\" at "
                                                    << word.box.left() << ", " << word.box.top() << " mm";
            }
        }
        EXPECT_TRUE(text.contains(QStringLiteral("NOVA ESPERANÇA"))) << text.toStdString();
        // Beside an empty payment form the summary still reads as a reader copies it: each total
        // on its caption's line (the order has no taxes: its total is "Tot. Pedido:").
        const QString copied = pdfTextAsCopied(path);
        const std::pair<QString, QString> totals[] = {{QStringLiteral("Tot.Itens:"), QStringLiteral("12")},
                                                      {QStringLiteral("Tot.Bruto:"), QStringLiteral("1.078,80")},
                                                      {QStringLiteral("Tot. Pedido:"), QStringLiteral("1.078,80")}};
        for (const auto &[caption, figure] : totals) {
            if (!copied.contains(caption))
                continue;
            QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (QString &word : words)
                word = QRegularExpression::escape(word);
            const QRegularExpression onItsLine(words.join(QStringLiteral(" +")) + QStringLiteral(" +")
                                               + QRegularExpression::escape(figure) + QStringLiteral("\\b"));
            EXPECT_TRUE(copied.contains(onItsLine)) << caption.toStdString() << " " << figure.toStdString() << " in\n"
                                                    << copied.toStdString();
        }
    }

    const QStringList lines = plainText(pedido);
    for (const QString &line : lines) {
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_FALSE(isMarkWord(word)) << line.toStdString();
    }
    ASSERT_GT(lines.size(), 11);
    EXPECT_EQ(lines.at(2), QStringLiteral("ENDEREÇO:      ")) << "street, number and district all empty";
    EXPECT_EQ(lines.at(9), QStringLiteral("Obs1.:        ")) << "no remark";
}

// Part of the discount comes off in value per piece and the order's cascade comes off what the
// lines come to before it: 12,50 x 1.000 less 0,35 a piece prints 12.150,00, and 10 % of
// 12.500,00 comes off, 1.250,00, for 10.900,00; 50,00 x 3 less 1,00 prints 147,00, less 15,00 for
// 132,00, 18,00 of discount in all.
TEST_F(OrderPaper, DiscountsInValueAndTheOrderCascadeAddUpAsPrinted)
{
    struct Case {
        RealisticItem item;
        const char *line;
        const char *cascade;
        const char *total;
        double storedTotal;
        double storedDiscount;
    };
    const Case cases[] = {
        {item(QStringLiteral("CINTO-COURO-CAFE-110"), QStringLiteral("12,50"), 1000, QStringLiteral("0,35")), "12.150,00",
         "1.250,00", "10.900,00", 10900, 1600},
        {item(QStringLiteral("BOLSA-COURO-PRETA-22"), QStringLiteral("50,00"), 3, QStringLiteral("1,00")), "147,00", "15,00",
         "132,00", 132, 18},
    };
    const int client = deliveryClient();
    for (const Case &c : cases) {
        const int pedido = addOrder(client, {c.item}, {10});
        SCOPED_TRACE(c.total);
        EXPECT_DOUBLE_EQ(firstValue(dm().DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"), {pedido}).toDouble(),
                         c.storedTotal);
        EXPECT_DOUBLE_EQ(firstValue(dm().DalmorQuib, QStringLiteral("select TOTDES from CAPPED where PEDIDO = ?"), {pedido}).toDouble(),
                         c.storedDiscount);
        for (const LayoutChoice &choice : kLayoutChoices) {
            SCOPED_TRACE(QStringLiteral("layout %1").arg(choice.layout).toStdString());
            const report::PreparedReport prepared = prepare(pedido, choice);
            ASSERT_TRUE(prepared.definition);
            ASSERT_EQ(prepared.definition->name, QStringLiteral("frxReport%1").arg(choice.layout));
            const std::vector<PdfWordPage> pages =
                pdfWordBoxes(pdfOf(prepared, QStringLiteral("cascata%1_%2").arg(pedido).arg(choice.layout)));
            const PrintedOrder printed = readPrintedOrder(prepared, pages);
            const QString cascade = printedField(prepared, pages, QStringLiteral("[frxDBDataset1.DescontoMultiplo]"));
            EXPECT_EQ(cascade, QStringLiteral("10% = ") + QLatin1String(c.cascade));
            EXPECT_EQ(printed.total.text, QLatin1String(c.total));
            // Where the layout prints the line totals, they less the cascade make the total.
            ASSERT_EQ(printed.items.size(), 1u);
            if (printed.items.front().lineTotal.text.isEmpty())
                continue;
            EXPECT_EQ(printed.items.front().lineTotal.text, QLatin1String(c.line));
            const std::optional<qint64> lines = printedNumber(printed.items.front().lineTotal.text);
            const std::optional<qint64> taken = printedNumber(cascade.section(QLatin1Char('='), 1));
            const std::optional<qint64> total = printedNumber(printed.total.text);
            ASSERT_TRUE(lines && taken && total);
            EXPECT_EQ(*lines - *taken, *total);
        }
    }
}

// The order's discount in value comes off after its cascade and prints beside it, so that the
// paper adds up on every layout: 12,50 x 100 (1.250,00) and 50,00 x 3 (150,00) come to 1.400,00;
// 10 % of it is 140,00, 5 % of the 1.260,00 left is 63,00, 203,00 in all; 12,35 off the order
// leaves 1.184,65, 215,35 of discount in all. An order without one prints neither its caption
// nor a figure for it (layout 9 keeps its own "Desc. Capa:" among its totals). The plain text
// prints both under its line totals.
TEST_F(OrderPaper, TheOrdersDiscountInValuePrintsBesideItsCascadeAndThePaperAddsUp)
{
    const int client = deliveryClient();
    RealisticOrder order;
    order.manufacturer = kManufacturer;
    order.client = client;
    order.salesPerson = installation().salesPerson();
    order.condition = RealisticInstallation::termCondition();
    order.items = {item(QStringLiteral("CINTO-COURO-CAFE-110"), QStringLiteral("12,50"), 100),
                   item(QStringLiteral("BOLSA-COURO-PRETA-22"), QStringLiteral("50,00"), 3)};
    order.orderCascade = {10, 5};
    order.valueDiscount = QStringLiteral("12,35");
    const int pedido = installation().addOrder(order);
    const int without = addOrder(client, {item(QStringLiteral("CINTO-COURO-PRETO-90"), QStringLiteral("20,00"), 5)});
    const auto stored = [this](const char *column, int number) {
        return firstValue(dm().DalmorQuib, QStringLiteral("select %1 from CAPPED where PEDIDO = ?").arg(QLatin1String(column)),
                          {number})
            .toDouble();
    };
    ASSERT_DOUBLE_EQ(stored("VALORPEDIDO", pedido), 1184.65);
    ASSERT_DOUBLE_EQ(stored("TOTDES", pedido), 215.35);

    for (const LayoutChoice &choice : kLayoutChoices) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(choice.layout).toStdString());
        const report::PreparedReport prepared = prepare(pedido, choice);
        ASSERT_TRUE(prepared.definition);
        ASSERT_EQ(prepared.definition->name, QStringLiteral("frxReport%1").arg(choice.layout));
        const QString path = pdfOf(prepared, QStringLiteral("capa%1").arg(choice.layout));
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        const PrintedOrder printed = readPrintedOrder(prepared, pages);
        EXPECT_EQ(printed.total.text, QStringLiteral("1.184,65"));
        const QString cascade = printedField(prepared, pages, QStringLiteral("[frxDBDataset1.DescontoMultiplo]"));
        EXPECT_EQ(cascade, QStringLiteral("10% 5% = 203,00"));
        const QString capa = printedField(prepared, pages,
                                          choice.layout == 9 ? QStringLiteral("[frxDBDataset1.ValDesDig]")
                                                             : QStringLiteral("[frxDBDataset1.DescontoCapa]"));
        EXPECT_EQ(capa, QStringLiteral("12,35"));
        const QString copied = pdfTextAsCopied(path);
        EXPECT_TRUE(copied.contains(QRegularExpression(QStringLiteral("Desc\\. Capa: +12,35\\b")))) << copied.toStdString();
        const QStringList faults = wordBoxFaults(prepared, pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

        // Where the layout prints the line totals, they less the cascade and the discount in
        // value make the total.
        ASSERT_EQ(printed.items.size(), 2u);
        if (!printed.items.front().lineTotal.text.isEmpty()) {
            qint64 lines = 0;
            for (const PrintedItemLine &line : printed.items) {
                const std::optional<qint64> total = printedNumber(line.lineTotal.text);
                ASSERT_TRUE(total) << line.lineTotal.text.toStdString();
                lines += *total;
            }
            const std::optional<qint64> taken = printedNumber(cascade.section(QLatin1Char('='), 1));
            const std::optional<qint64> off = printedNumber(capa);
            const std::optional<qint64> total = printedNumber(printed.total.text);
            ASSERT_TRUE(taken && off && total);
            EXPECT_EQ(lines - *taken - *off, *total);
        }

        const report::PreparedReport plain = prepare(without, choice);
        const QString plainPath = pdfOf(plain, QStringLiteral("semcapa%1").arg(choice.layout));
        EXPECT_EQ(printedField(plain, pdfWordBoxes(plainPath), QStringLiteral("[frxDBDataset1.DescontoCapa]")), QString());
        EXPECT_EQ(pdfTextAsCopied(plainPath).contains(QStringLiteral("Desc. Capa:")), choice.layout == 9);
    }

    const QStringList lines = plainText(pedido);
    const auto lineOf = [&lines](const QString &start) {
        for (const QString &line : lines) {
            if (line.startsWith(start))
                return line;
        }
        return QString();
    };
    EXPECT_EQ(lineOf(QStringLiteral("DESC.MULT.:")),
              QStringLiteral("DESC.MULT.: 10% 5%").leftJustified(62) + QStringLiteral("203,00").rightJustified(17));
    EXPECT_EQ(lineOf(QStringLiteral("DESC.CAPA:")), QStringLiteral("DESC.CAPA:").leftJustified(62) + QStringLiteral("12,35").rightJustified(17));
    EXPECT_TRUE(lineOf(QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:")).endsWith(QStringLiteral(" 1.184,65")));
    for (const QString &line : plainText(without))
        EXPECT_FALSE(line.startsWith(QStringLiteral("DESC."))) << line.toStdString();
}

// Line totals of four decimals in the hundreds of thousands and the millions print whole inside
// their boxes, at 6 points at least, on every layout.
TEST_F(OrderPaper, LineTotalsOfFourDecimalsInTheMillionsPrintWholeAtSixPointsAtLeast)
{
    ManufacturerFlags flags = readManufacturerFlags(dm(), kManufacturer);
    flags.set(11, QLatin1Char('1'));
    writeManufacturerFlags(dm(), kManufacturer, flags);
    const int pedido = addOrder(deliveryClient(),
                                {item(QStringLiteral("MAQ-COSTURA-PESPONTO"), QStringLiteral("1.234,5678"), 100),
                                 item(QStringLiteral("MAQ-CORTE-BALANCIM1"), QStringLiteral("1.234,5678"), 1000),
                                 item(QStringLiteral("MAQ-INJETORA-SOLADO"), QStringLiteral("9.999,9999"), 999)});
    const QStringList lineTotals{QStringLiteral("123.456,7800"), QStringLiteral("1.234.567,8000"), QStringLiteral("9.989.999,9001")};
    for (const LayoutChoice &choice : kLayoutChoices) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(choice.layout).toStdString());
        const report::PreparedReport prepared = prepare(pedido, choice);
        ASSERT_TRUE(prepared.definition);
        const QString path = pdfOf(prepared, QStringLiteral("milhoes%1").arg(choice.layout));
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        const PrintedOrder printed = readPrintedOrder(prepared, pages);
        ASSERT_EQ(printed.items.size(), 3u);
        for (std::size_t i = 0; i < printed.items.size(); ++i) {
            const PrintedFigure &total = printed.items[i].lineTotal;
            if (total.text.isEmpty())
                continue;
            EXPECT_EQ(total.text, lineTotals.at(static_cast<qsizetype>(i)));
            EXPECT_EQ(total.lines, 1) << total.text.toStdString();
        }
        for (const double size : pdfSmallestTextSizes(path))
            EXPECT_GE(size, 5.99);
        const QStringList faults = wordBoxFaults(prepared, pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// A client and a product named in Chinese, Japanese and Korean print whole on every layout, in the
// fonts a fresh installation has: a reader of the PDF finds the names as typed.
TEST_F(OrderPaper, NamesInChineseJapaneseAndKoreanPrintWholeOnEveryLayout)
{
    const QString clientName = QStringLiteral("一一 가가 あい 商店 COMÉRCIO DE CALÇADOS");
    const int client = installation().addClient(clientName, QStringLiteral("一一 가가 あい"), RealisticInstallation::cnpj(55666777));
    RealisticItem typed;
    typed.product = installation().addProduct(kManufacturer, QStringLiteral("CJK-001"), QStringLiteral("あい 가가 一一"),
                                              QStringLiteral("89,90"));
    typed.price = QStringLiteral("89,90");
    typed.quantity = 12;
    const int pedido = addOrder(client, {typed});
    for (const LayoutChoice &choice : kLayoutChoices) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(choice.layout).toStdString());
        const report::PreparedReport prepared = prepare(pedido, choice);
        ASSERT_TRUE(prepared.definition);
        const QString text = pdfText(pdfOf(prepared, QStringLiteral("cjk%1").arg(choice.layout)));
        EXPECT_TRUE(text.contains(clientName)) << text.toStdString();
        // Layouts 21 and 22 list the items by code and quantity alone.
        if (choice.layout == 21 || choice.layout == 22)
            EXPECT_TRUE(text.contains(QStringLiteral("CJK-001"))) << text.toStdString();
        else
            EXPECT_TRUE(text.contains(QStringLiteral("あい 가가 一一"))) << text.toStdString();
    }
}

} // namespace repquib::testing
