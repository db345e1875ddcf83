// An order whose load carried fewer pieces of an item than its sizes ordered says so on every
// paper that prints its items: each of the 22 layouts prints "CARREGADO 8 DE 10" with the item,
// clear of everything else on the page, and the plain text prints it under the item's line; an
// item loaded as ordered, and an item without sizes, print no such line.
#include "tests/figures/loaded_orders.h"

#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "printout/printout_fields.h"
#include "registrations/registration_store.h"
#include "tests/pdf_text.h"
#include "tests/printout/layout_choices.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/printout/printed_order.h"

#include <QDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

const QString kMark = QStringLiteral("CARREGADO 8 DE 10");

class LoadedShortPaper : public LoadedOrders {
protected:
    // The order on one layout, prepared as the order window's preview prepares it.
    report::PreparedReport prepare(int pedido, const LayoutChoice &choice)
    {
        RegistrationStore(dm().QRep, QStringLiteral("REPRES")).update(kOwn, {{QStringLiteral("TIPEND"), choice.addressFlag}});
        PrintoutFields fields;
        fields.TipRel = choice.type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.printDate = QDate(2026, 12, 12);
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(dm(), pedido, fields, options);
        return prepared ? std::move(*prepared) : report::PreparedReport();
    }

    // What each item prints where the layout prints its description (its code where it prints
    // none), read off the PDF's page within the box the text took: one text per item, in order.
    static QStringList itemTexts(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages)
    {
        QStringList texts;
        for (std::size_t p = 0; p < prepared.pages.size() && p < pages.size(); ++p) {
            for (const report::PreparedItem &item : prepared.pages[p].items) {
                if (!item.object->text().contains(QStringLiteral("frxDBDataset2.Carregado")))
                    continue;
                QStringList words;
                for (const QStringList &line : wordLinesWithin(pages[p], item.rect))
                    words << line;
                texts << words.join(QLatin1Char(' '));
            }
        }
        return texts;
    }

    // The plain text as the order query prints it.
    QStringList plainText(int pedido)
    {
        dm().QCapPed.close();
        dm().QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        dm().QCapPed.setParam(QStringLiteral("Pedido"), pedido);
        dm().QCapPed.open();
        return plainTextLines(readPlainTextOrder(dm(), QString()), QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    QTemporaryDir m_pdfs;
};

} // namespace

// The own company's sandal: one pair black (35: 1), ten caramel (35: 4, 36: 6) loaded 8, and a
// belt without sizes, 5 ordered and 3 loaded. Every layout prints the caramel's mark with it, and
// nothing of the kind with the black pair (loaded whole) or the belt (no sizes to differ from).
TEST_F(LoadedShortPaper, EveryLayoutAndThePlainTextSayAnItemWasLoadedShort)
{
    const ChaveProduto sandalProduct = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-37"), QStringLiteral("50,00"));
    RealisticItem belt;
    belt.product = installation().addProduct(kOwn, QStringLiteral("QB-CINTO-COURO-LISO"),
                                             QStringLiteral("CINTO DE COURO LEGÍTIMO LISO FIVELA NÍQUEL"), QStringLiteral("30,00"));
    belt.price = QStringLiteral("30,00");
    belt.quantity = 5;
    // A client whose goods go to another street than its own, so that the address flag chooses
    // between the two layouts of a type.
    const int client = installation().addClient(
        QStringLiteral("DEPÓSITO DE CALÇADOS E ARTIGOS DE COURO DO VALE DO RIO DOS SINOS INDÚSTRIA LTDA."),
        QStringLiteral("DEPÓSITO VALE DOS SINOS - CALÇADOS NOVO HAMBURGO"), RealisticInstallation::cnpj(44555666),
        {{QStringLiteral("RUAENT"), QStringLiteral("AVENIDA DOS ESTADOS, DEPÓSITO 7, PAVILHÃO SUL")},
         {QStringLiteral("BAIRROENT"), QStringLiteral("DISTRITO INDUSTRIAL")},
         {QStringLiteral("CIDADEENT"), QStringLiteral("NOVO HAMBURGO")},
         {QStringLiteral("UFENT"), QStringLiteral("RS")},
         {QStringLiteral("CEPENT"), QStringLiteral("93300-000")}});
    const int pedido = order(kOwn,
                             {item(sandalProduct, QStringLiteral("50,00"), QStringLiteral("PRETO"), {{35, 1}}),
                              item(sandalProduct, QStringLiteral("50,00"), QStringLiteral("CARAMELO"), {{35, 4}, {36, 6}}), belt},
                             client);
    loadShort({pedido}, {{{pedido, 2}, QStringLiteral("8")}, {{pedido, 3}, QStringLiteral("3")}});
    ASSERT_EQ(lines(pedido), (QStringList{QStringLiteral("1.0000/50.0000/50.0000"), QStringLiteral("8.0000/50.0000/400.0000"),
                                          QStringLiteral("3.0000/30.0000/90.0000")}));

    for (const LayoutChoice &choice : kLayoutChoices) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(choice.layout).toStdString());
        const report::PreparedReport prepared = prepare(pedido, choice);
        ASSERT_TRUE(prepared.definition);
        ASSERT_EQ(prepared.definition->name, QStringLiteral("frxReport%1").arg(choice.layout));
        const QString path = QDir(m_pdfs.path()).filePath(QStringLiteral("carregado%1.pdf").arg(choice.layout));
        report::savePdf(prepared, path);
        keepPdfForLooking(path);
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        const QStringList texts = itemTexts(prepared, pages);
        ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(texts[0].contains(QStringLiteral("CARREGADO"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].endsWith(kMark)) << texts[1].toStdString();
        EXPECT_FALSE(texts[2].contains(QStringLiteral("CARREGADO"))) << texts[2].toStdString();
        const QStringList faults = wordBoxFaults(prepared, pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }

    const QStringList printed = plainText(pedido);
    QStringList items;
    for (qsizetype at = 0; at < printed.size(); ++at) {
        if (printed[at].startsWith(QStringLiteral("SANDÁLIA")) || printed[at].startsWith(QStringLiteral("CINTO")))
            items << printed[at].left(40).trimmed() + QLatin1Char('|') + printed.value(at + 1);
    }
    ASSERT_EQ(items.size(), 3) << printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(items[0].contains(QStringLiteral("CARREGADO"))) << items[0].toStdString();
    EXPECT_TRUE(items[1].endsWith(QStringLiteral("|  ") + kMark)) << items[1].toStdString();
    EXPECT_FALSE(items[2].contains(QStringLiteral("CARREGADO"))) << items[2].toStdString();
}

} // namespace repquib::testing
