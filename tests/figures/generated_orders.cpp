/*
 * Makes a repeatable set of random orders, runs each through saving, calculation, loading and
 * printing, and keeps what every stage shows next to what was typed. The Maker does all the work
 * in its constructor: catalogues and switches first, then the orders one by one, and last the
 * reading of their PDFs on several threads. An order's TypedOrder holds ten-thousandths, the same
 * unit the saved entries are derived from. All orders share one database and one random generator,
 * so the order of the steps and of the draws matters.
 */
#include "tests/figures/generated_orders.h"

#include "catalogue/product_associations.h"
#include "catalogue/size_grids.h"
#include "data/dmtab.h"
#include "data/dmtab_datasets.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "data/xml_packet.h"
#include "orders/cascade_discount.h"
#include "orders/commission_split.h"
#include "orders/item_save.h"
#include "orders/money_text.h"
#include "orders/order_calculation.h"
#include "orders/order_header_store.h"
#include "orders/order_loading.h"
#include "orders/order_numbering.h"
#include "orders/order_programming.h"
#include "platform/report/report.h"
#include "platform/text_printer.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "printout/printout_fields.h"
#include "tests/printout/layout_choices.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/realistic/realistic_installation.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <random>
#include <thread>

namespace repquib::testing {

namespace {

// With the six settings below this makes 204 orders.
constexpr int kOrdersPerSetting = 34;
// The fixed seed repeats the same orders from run to run with the same standard library. Adding,
// removing or moving a single draw changes every order after it.
constexpr unsigned kSeed = 20261215;
constexpr int kPdfReaders = 4;

// The layouts by type and address flag, as the manufacturer's registration chooses them.
constexpr const auto &kLayouts = kLayoutChoices;

// The switches of one batch's manufacturer.
struct Setting {
    bool fourDecimalLines; // position 11 "1"
    char position15;       // "S", "incida sobre os itens"; "1", valued at the typed prices
};
// The index of a row is also used as an offset: to the manufacturer's code, to the order's month
// (January to June) and to the programmed delivery's month (July to December). A seventh row would
// ask for month 13, which is no valid QDate.
constexpr Setting kSettings[] = {{false, '0'}, {true, '0'}, {false, 'S'}, {true, 'S'}, {false, '1'}, {true, '1'}};

// The manufacturer of a batch: each setting is one manufacturer's own, from the one with size
// grids on.
int manufacturerOf(std::size_t setting)
{
    return RealisticInstallation::kWithSizeGrids + static_cast<int>(setting);
}

// A number typed with a decimal comma, from ten-thousandths.
QString typed(qint64 tenThousandths)
{
    return plainNumberText(static_cast<double>(tenThousandths) / 10000);
}

} // namespace

// Returns what follows "TOTAL:" on the first line that contains it, without the blanks around it:
// "TOTAL: 10,00" gives "10,00". The 6 is the length of that mark. With no such line the result is
// a null string.
QString plainTextTotal(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.contains(QStringLiteral("TOTAL:")))
            return line.mid(line.indexOf(QStringLiteral("TOTAL:")) + 6).trimmed();
    }
    return {};
}

// Owns the databases, the installation and the files behind the generated orders for as long as
// the tests read them. Later members are built on earlier ones: the data module on the databases,
// the installation on the data module, so their declaration order must stay as it is.
class GeneratedOrders::Maker {
public:
    Maker()
        : m_dm(m_databases.dataModule()), m_installation(*m_dm), m_random(kSeed)
    {
        // This sets the default for the whole process, and nothing here puts it back. It comes
        // before any order is typed or printed, so all of them are made under the same locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The installation's files (the reports' workbooks) in a folder of its own.
        qputenv("REPQUIB_HOME", m_work.path().toUtf8());
        // The folder is removed together with the Maker, while the environment variable stays set
        // in the process.
        QDir(m_work.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
        // Every manufacturer's switches stand before its first order is typed, as its settings
        // came with the master data.
        for (std::size_t s = 0; s < std::size(kSettings); ++s) {
            addCatalogue(manufacturerOf(s));
            setSwitches(manufacturerOf(s), kSettings[s]);
        }
        // The orders pick between this client and the installation's own, so it must exist before
        // the first order.
        addDeliveryClient();
        for (std::size_t s = 0; s < std::size(kSettings); ++s) {
            // An order joins the list only after makeAndObserve returns. While one is being made,
            // orders.size() is therefore its own future index, which the choice of layout and the
            // list of printouts rely on.
            for (int n = 0; n < kOrdersPerSetting; ++n)
                orders.push_back(makeAndObserve(kSettings[s], static_cast<int>(s), n));
        }
        // This writes into the entries of `orders`, so it has to wait until all of them are in
        // place.
        readPrintouts();
    }

    TDMTab &dm() { return *m_dm; }
    QString path(const QString &name) const { return m_work.filePath(name); }

    std::vector<ObservedOrder> orders;
    // Programmed follow-ups with the items of their origin, and the total their plain text prints.
    std::map<int, QString> followUps;

private:
    // An order's printout, its PDF read once every order is printed.
    struct Printout {
        // An index rather than a pointer, because `orders` reallocates while it grows and the
        // entry does not exist yet when the printout is recorded.
        std::size_t order;
        QString path;
        // Kept after the PDF is saved, because readPrintedOrder needs the prepared report as well
        // as the words found in the PDF.
        report::PreparedReport prepared;
    };

    struct Product {
        ChaveProduto key;
        QString code;
        QString description;
        // Decides whether an item's quantity is typed size by size or as one number.
        bool sized = false;
    };

    // The manufacturer's catalogue: eight products without sizes and one with its size grid "A".
    void addCatalogue(int manufacturer)
    {
        const char *const names[] = {
            "TECIDO TENCEL SARJA 1,50 M DE LARGURA PARA FORRO DE CALÇADOS",
            "COURO BOVINO ACABADO NAPA ÁSPERA PRETA PARA CABEDAL - METRO",
            "SOLADO DE BORRACHA ANTIDERRAPANTE INJETADO PAR NÚMERO ÚNICO",
            "PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA",
            "CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS",
            "FIVELA DE METAL NÍQUEL ESCOVADO PARA SANDÁLIA FEMININA",
            "LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE",
            "ADESIVO DE CONTATO À BASE DE POLICLOROPRENE LATA DE LITRO",
        };
        std::vector<Product> &products = m_products[manufacturer];
        int n = 0;
        for (const char *name : names) {
            ++n;
            // The number in the list makes the code unique within the manufacturer, and the
            // manufacturer's code makes it unique among them. The first product ends in 00137 and
            // the eighth, 8 × 137, in 01096.
            const QString code = QStringLiteral("QB%1-FIG%2-2026-%3")
                                     .arg(n, 2, 10, QLatin1Char('0'))
                                     .arg(manufacturer)
                                     .arg(n * 137, 5, 10, QLatin1Char('0'));
            products.push_back({m_installation.addProduct(manufacturer, code, QString::fromUtf8(name), QStringLiteral("10,00")),
                                code, QString::fromUtf8(name), false});
        }
        // This manufacturer already has a sized product from the installation, so that one is
        // taken over and no grid is added.
        if (manufacturer == RealisticInstallation::kWithSizeGrids) {
            const ChaveProduto sized = m_installation.sizedProduct();
            products.push_back({sized, RealisticInstallation::sizedProductCode(), description(sized), true});
            return;
        }
        // The others' grid "A" as the size grid window stores it, and a sandal that takes it.
        QStringList titles = RealisticInstallation::sizeTitles();
        // A list of titles shorter than kTitulos is filled up with "."; the grid is then stored
        // under number 1, the number that transfere is given below.
        while (titles.size() < GradesTamanho::kTitulos)
            titles << QStringLiteral(".");
        EXPECT_TRUE(GradesTamanho(*m_dm).inclui(manufacturer, 1, titles)) << manufacturer;
        const QString code = QStringLiteral("SAN-FEM-COURO-GRAD%1").arg(manufacturer, 2, 10, QLatin1Char('0'));
        const ChaveProduto sized =
            m_installation.addProduct(manufacturer, code, QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO SALTO BLOCO 7 CM TIRA DUPLA"),
                                      QStringLiteral("129,90"));
        // Needs both the grid and the product to be stored already.
        EXPECT_TRUE(TamanhosProduto(*m_dm).transfere(sized, 1)) << manufacturer;
        products.push_back({sized, code, description(sized), true});
    }

    QString description(const ChaveProduto &product) const
    {
        // The text is read back from the database, so the item entry carries the description as it
        // is stored, also for the sized product that the installation made itself.
        return firstValue(m_dm->DalmorQuibTransFB,
                          QStringLiteral("select DESCRICAO from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? "
                                         "and SEQ_USUARIO = ?"),
                          {product.linha, product.classe, product.seq})
            .toString();
    }

    // A client that takes its goods at another street than its own, as its registration saves it.
    void addDeliveryClient()
    {
        m_deliveryClient = m_installation.addClient(
            QStringLiteral("DEPÓSITO DE CALÇADOS E ARTIGOS DE COURO DO VALE DO RIO DOS SINOS INDÚSTRIA LTDA."),
            QStringLiteral("DEPÓSITO VALE DOS SINOS - CALÇADOS NOVO HAMBURGO"), RealisticInstallation::cnpj(44555666),
            {{QStringLiteral("RUAENT"), QStringLiteral("AVENIDA DOS ESTADOS, DEPÓSITO 7, PAVILHÃO SUL")},
             {QStringLiteral("BAIRROENT"), QStringLiteral("DISTRITO INDUSTRIAL")},
             {QStringLiteral("CIDADEENT"), QStringLiteral("NOVO HAMBURGO")},
             {QStringLiteral("UFENT"), QStringLiteral("RS")},
             {QStringLiteral("CEPENT"), QStringLiteral("93300-000")}});
    }

    void setSwitches(int manufacturer, const Setting &setting)
    {
        // Starts from the stored flags so that only positions 11, 15 and 19 change and the others
        // keep their values.
        ManufacturerFlags flags = readManufacturerFlags(*m_dm, manufacturer);
        flags.set(11, setting.fourDecimalLines ? QLatin1Char('1') : QLatin1Char('0'));
        flags.set(15, QLatin1Char(setting.position15));
        flags.set(19, QLatin1Char('1')); // the delivery date typed programs the order
        writeManufacturerFlags(*m_dm, manufacturer, flags);
        // The calculation later gets this copy as its parameter, so it must stay equal to what was
        // just written.
        m_flags[manufacturer] = flags.text();
    }

    // Both bounds are included. Every call moves the shared generator on.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // chance(40) holds for the draws 1 to 40 out of 100. In conditions such as `!clean &&
    // chance(50)` nothing is drawn for a clean item, so the later draws depend on the earlier
    // results.
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    // Types one order and follows it through the program: the header, the items with their
    // cascades, the order's own discounts, the calculation, perhaps a programmed follow-up, and
    // then the readings. These come from the stored row, the loaded order, the plain text, the
    // printout and the XML copy. Failed expectations are reported without stopping, so the
    // remaining orders are still made.
    ObservedOrder makeAndObserve(const Setting &setting, int settingIndex, int n)
    {
        const int manufacturer = manufacturerOf(static_cast<std::size_t>(settingIndex));
        const std::vector<Product> &products = m_products.at(manufacturer);
        const QString &flags = m_flags.at(manufacturer);
        ObservedOrder seen;
        seen.manufacturer = manufacturer;
        // The layouts take turns over the whole run, not within a setting, so a setting does not
        // have to start with the first layout.
        const LayoutChoice &layout = kLayouts[orders.size() % std::size(kLayouts)];
        seen.layout = layout.layout;
        seen.priced = layout.layout != 21 && layout.layout != 22; // the three columns print pieces only
        const bool programmed = chance(25);
        // The remainder keeps the day between 1 and 28, which every month has: order 33 of the
        // third setting is dated 6 March 2026.
        const QDate date(2026, settingIndex + 1, 1 + n % 28);
        OrderHeaderValues header;
        header.pedido = OrderNumbering(*m_dm).reserve();
        header.codigoVendedor = m_installation.salesPerson();
        // A layout of the address flag 0 needs a client whose delivery street is another.
        header.codigoCliente = layout.addressFlag == 0 || chance(50) ? m_deliveryClient : m_installation.client();
        header.codigoFornecedor = manufacturer;
        header.dataPedido = date;
        header.dataEntrega = date.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
        header.comprador = QStringLiteral("JOANA PEREIRA");
        header.condicaoPagamento = RealisticInstallation::termCondition();
        header.colecao = QStringLiteral(".");
        header.referencia = QStringLiteral(".");
        header.ordCom = QStringLiteral(".");
        header.observacao = QStringLiteral(".");
        // The header goes in before the cascades and items that refer to its number.
        OrderHeaderStore(*m_dm).insert(header);
        const int pedido = header.pedido;
        seen.pedido = pedido;
        TypedOrder &typedOrder = seen.typed;
        typedOrder.fourDecimalLines = setting.fourDecimalLines;
        typedOrder.position15 = QLatin1Char(setting.position15);
        const bool cascadeOnItems = setting.position15 == 'S';

        // Items of distinct products, their cascades typed before each is saved.
        std::vector<std::size_t> pool(products.size());
        for (std::size_t i = 0; i < pool.size(); ++i)
            pool[i] = i;
        // Shuffling indices and taking the first ones gives distinct products. Each manufacturer
        // has nine, so the one to four items drawn next always find enough.
        std::shuffle(pool.begin(), pool.end(), m_random);
        const int itemCount = uniform(1, 4);
        CascadeDiscounts cascades(*m_dm, pedido);
        ItemSave save(*m_dm);
        for (int i = 0; i < itemCount; ++i) {
            const Product &product = products[pool[static_cast<std::size_t>(i)]];
            // A clean item gets no discount, tax or cascade of its own, so its typed price is also
            // its net price unless the order's cascade reaches the items.
            const bool clean = chance(40);
            TypedItem item;
            // From 0.0001 to 9999.9999, so prices use all four decimals.
            item.price = uniform(1, 99999999);
            // From 0.1% to 30.0% in tenths of a percent; the two taxes below are fixed at 7.5% and
            // 3.875%.
            if (!clean && chance(50))
                item.discount = uniform(1, 300) * 1000;
            if (!clean && chance(50))
                item.ipi = 75000;
            if (!clean && chance(40))
                item.st = 38750;
            // A discount in value per piece below the price.
            if (!clean && chance(30) && item.price > 20000)
                item.valueDiscount = uniform(1, static_cast<int>(std::min<qint64>(1000, item.price / 200))) * 100;
            ItemEntry entry;
            entry.pedido = pedido;
            entry.manufacturer = manufacturer;
            entry.codLinha = product.key.linha;
            entry.codClasse = product.key.classe;
            entry.seqUsuario = product.key.seq;
            entry.lanPorRef = 0;
            entry.codDaFabrica = product.code;
            entry.descricao = product.description;
            entry.unidade = QStringLiteral("M");
            // The entry takes the amounts as text, as a user types them, while `item` keeps the
            // same numbers as integers for the check by hand.
            entry.valDig = typed(item.price);
            entry.desconto = typed(item.discount);
            entry.percIpi = typed(item.ipi);
            entry.subTri = typed(item.st);
            entry.valDes = typed(item.valueDiscount);
            entry.discountOnItems = cascadeOnItems;
            entry.typedPriceWithTaxes = setting.position15 == '1';
            if (product.sized) {
                // Sizes 33 to 40 of grid "A": whole pieces, the first size in halves.
                entry.tipo = QStringLiteral("A");
                // From 0.5 to 499.5 and never zero, so the item has a quantity even when every
                // other size stays empty.
                entry.sizes[0] = uniform(1, 999) / 2.0;
                for (int size = 1; size < 8; ++size)
                    entry.sizes[static_cast<std::size_t>(size)] = chance(50) ? uniform(1, 300) : 0;
                // Halves and whole numbers are exact in a double, so the sum in ten-thousandths is
                // exact too: 0.5 adds 5000.
                for (const double pieces : entry.sizes)
                    item.quantity += std::llround(pieces * 10000);
            } else {
                // Pieces in halves, and lengths and weights of three and four decimals.
                const int kind = uniform(0, 2);
                // The three kinds reach from 0.5 to 99999.5 in halves, from 0.001 to 99999.999 in
                // thousandths and from 0.0001 to 99999.9999 in ten-thousandths.
                item.quantity = kind == 0 ? uniform(1, 199999) * qint64(5000)
                                : kind == 1 ? uniform(1, 99999999) * qint64(10)
                                            : uniform(1, 999999999);
            }
            entry.quantity = static_cast<double>(item.quantity) / 10000;
            if (!clean && chance(30)) {
                // The number of steps, one to three, is drawn once when the loop starts; each step
                // then draws its own percentage.
                for (int step = uniform(1, 3); step > 0; --step) {
                    // From 0.25% to 10.00% in quarters of a percent, which a double holds exactly
                    // after the division by 10000.
                    item.cascade.push_back(uniform(1, 40) * 2500);
                    cascades.addItemPercent(product.code, QString(), static_cast<double>(item.cascade.back()) / 10000);
                }
            }
            const ItemSaveResult saved = save.save(entry);
            EXPECT_TRUE(saved.saved) << saved.message.toStdString();
            typedOrder.items.push_back(item);
            // Pushed together with the item, so both lists share one index.
            seen.typedAtNet.push_back(clean);
        }
        if (chance(40)) {
            for (int step = uniform(1, 3); step > 0; --step) {
                typedOrder.orderCascade.push_back(uniform(1, 40) * 2500);
                cascades.addOrderPercent(static_cast<double>(typedOrder.orderCascade.back()) / 10000);
            }
        }
        const bool orderCascade = !typedOrder.orderCascade.empty();
        // The discount in value on the whole order, stored as its field stores it when left.
        typedOrder.valueDiscount = chance(20) ? uniform(1, 10000) * qint64(100) : 0;
        const double valueDiscount = static_cast<double>(typedOrder.valueDiscount) / 10000;
        // The calculation gets the same value through its request below, so the stored column and
        // the request agree.
        Statement(m_dm->DalmorQuib, QStringLiteral("update CAPPED set VALDESDIG = ? where PEDIDO = ?")).exec({valueDiscount, pedido});
        // The lines of an order valued at its typed prices carry no taxes.
        seen.linesMakeTotal = !orderCascade && valueDiscount == 0.0 && setting.position15 != '1';
        // On the items, the order's cascade reaches clean ones too, so none of them still stands
        // at its typed price.
        if (orderCascade && cascadeOnItems)
            seen.typedAtNet.assign(seen.typedAtNet.size(), false); // the cascade lowers every price

        // "Calculo do pedido".
        CalculationRequest request;
        // The request carries the order's discount in value and the manufacturer's switches, both
        // as the switches' text and as the form calculationSwitches derives from it.
        request.recalculation.pedido = pedido;
        request.recalculation.switches = calculationSwitches(flags);
        request.recalculation.orderValueDiscount = valueDiscount;
        request.parEmp = flags;
        // An order that is not programmed passes an empty date. The months from July on lie after
        // every order date, which ends in June.
        request.dataEntregaD = programmed ? QDate(2026, 7 + settingIndex, 1 + n % 28).toString(QStringLiteral("dd/MM/yyyy")) : QString();
        request.remark = QStringLiteral("ENTREGAR PELA MANHÃ");
        const CalculationResult calculated = OrderCalculation(*m_dm, m_copies.path()).CalPedIDOClick(request);
        EXPECT_TRUE(calculated.done) << calculated.refusal.toStdString();
        EXPECT_TRUE(calculated.copyError.isEmpty()) << calculated.copyError.toStdString();
        GravaAjustes(*m_dm, pedido, {5, 3});
        // About half of the programmed orders get a follow-up, drawn only for those. It is made
        // after the calculation, and it is kept by its own number in `followUps`, not in `orders`.
        if (programmed && chance(50)) {
            const FollowUpResult followUp =
                OrderProgramming(*m_dm).CriaPedidoProgramado(pedido, manufacturer, QDate(2026, 7 + settingIndex, 28),
                                                              QStringLiteral("SEGUE"), true);
            EXPECT_TRUE(followUp.done) << followUp.refusal.toStdString();
            // Its figure is the one its own plain text prints.
            followUps[followUp.pedido] = plainTextTotal(plainText(followUp.pedido));
        }

        // Read only after the calculation has run. If the row is not found, the stored figures of
        // `seen` keep their initial values.
        Statement stored(m_dm->DalmorQuib, QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI, QTDTOTAL from CAPPED "
                                                          "where PEDIDO = ?"));
        stored.exec({pedido});
        if (stored.next()) {
            seen.storedValue = stored.number(0);
            seen.storedDiscount = stored.number(1);
            seen.storedIpi = stored.number(2);
            seen.storedSt = stored.number(3);
            seen.storedQuantity = stored.number(4);
        }
        stored.close();

        // The order window, opening the order.
        const LoadedOrder loaded = CarregaPedido(*m_dm, pedido);
        // These come from loading the order afresh, apart from the stored columns read above, so
        // the two can be compared.
        seen.headerTotal = loaded.fields.ValTotPed;
        seen.finalTotal = loaded.LTotPed;
        seen.finalDiscount = loaded.LTodDes;

        seen.plainText = plainText(pedido);
        print(seen, layout);

        // The underscore after the number keeps order 12 from picking up the copy of order 123.
        // Should several files match, the last in the list is the one kept.
        for (const QString &name : QDir(m_copies.path()).entryList({QStringLiteral("P%1_*.xml").arg(pedido)})) {
            seen.xmlCopyName = name;
            const DataPacket copy = readDataPacketFile(QDir(m_copies.path()).filePath(name), cdsPedidoFields());
            // The field is found by its name, in any case, and its position then selects the value
            // in the first row. A packet without rows leaves xmlCopyValue as it was.
            for (std::size_t f = 0; f < copy.fields.size() && !copy.rows.empty(); ++f) {
                if (copy.fields[f].name.compare(QLatin1String("VALORPEDIDO"), Qt::CaseInsensitive) == 0)
                    seen.xmlCopyValue = copy.rows.front().at(static_cast<qsizetype>(f));
            }
        }
        return seen;
    }

public:
    // The plain-text printout's lines, as the printer gets them.
    QStringList plainText(int pedido)
    {
        const QString path = m_work.filePath(QStringLiteral("matricial.txt"));
        // The same file name serves every order. Without the removal, a printout that wrote
        // nothing would leave the previous order's text to be read as this one's.
        QFile::remove(path);
        TextPrinter printer(textPrinterTarget(path));
        EXPECT_TRUE(ImprimeMatricial(*m_dm, pedido, QString(), printer));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The printer's bytes are in windows-1252; read as UTF-8, the accented letters would be
        // lost.
        const QString text = QStringDecoder("windows-1252").decode(file.readAll());
        // Text that ends with a line break yields one empty entry at the end of the list.
        return text.split(QStringLiteral("\r\n"));
    }

private:
    // Prints the order on its layout into a PDF of its own, read once all are printed.
    void print(ObservedOrder &seen, const LayoutChoice &layout)
    {
        // The layout depends on this flag in the manufacturer's row as well as on the type. Every
        // print sets the flag it needs first, so the value left by the order before does not
        // matter.
        Statement(m_dm->DalmorQuibTransFB, QStringLiteral("update REPRES set TIPEND = ? where CODIGO = ?"))
            .exec({layout.addressFlag, seen.manufacturer});
        PrintoutFields fields;
        fields.TipRel = layout.type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.printDate = QDate(2026, 12, 12);
        // Takes the report over instead of showing it. It writes to a local variable by reference,
        // which is still alive while printOrder runs.
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(*m_dm, seen.pedido, fields, options);
        // Without a report the failure is recorded and no printout is listed, so `printed` keeps
        // its initial value for this order.
        if (!prepared || !prepared->definition) {
            ADD_FAILURE() << "order " << seen.pedido << " did not print on layout " << layout.layout;
            return;
        }
        EXPECT_EQ(prepared->definition->name, QStringLiteral("frxReport%1").arg(layout.layout)) << seen.pedido;
        // The order is the next one listed.
        m_printouts.push_back({orders.size(), m_work.filePath(QStringLiteral("pedido%1.pdf").arg(seen.pedido)), std::move(*prepared)});
        // Saves the report from its place in the list, because the local one has been moved from
        // by now.
        report::savePdf(m_printouts.back().prepared, m_printouts.back().path);
    }

    // Reads every printout's PDF, a few readers at a time.
    void readPrintouts()
    {
        // One slot per printout, made before the threads start. Each thread writes only to the
        // slots whose numbers it drew, and the vector itself does not grow, so no lock is needed.
        std::vector<std::vector<PdfWordPage>> pages(m_printouts.size());
        std::atomic<std::size_t> next = 0;
        std::vector<std::thread> readers;
        for (int r = 0; r < kPdfReaders; ++r) {
            readers.emplace_back([&] {
                // The atomic counter gives every index to exactly one reader. The first four go
                // out at the start and the fifth to whichever reader is free first; a reader stops
                // when its number is past the end.
                for (std::size_t i = next++; i < m_printouts.size(); i = next++)
                    pages[i] = pdfWordBoxes(m_printouts[i].path);
            });
        }
        // Every reader must have finished before the pages are used, and before the locals they
        // refer to go out of scope.
        for (std::thread &reader : readers)
            reader.join();
        // Runs on the calling thread alone, so the orders are written without sharing them.
        for (std::size_t i = 0; i < m_printouts.size(); ++i)
            orders[m_printouts[i].order].printed = readPrintedOrder(m_printouts[i].prepared, pages[i]);
    }

    TestDatabases m_databases;
    std::unique_ptr<TDMTab> m_dm;
    RealisticInstallation m_installation;
    std::mt19937 m_random;
    std::map<int, std::vector<Product>> m_products; // by manufacturer
    int m_deliveryClient = 0;
    std::vector<Printout> m_printouts;
    std::map<int, QString> m_flags; // by manufacturer
    QTemporaryDir m_copies;
    QTemporaryDir m_work;
};

// Makes every order at once, so the construction is the long step and the accessors below only
// hand out what is ready.
GeneratedOrders::GeneratedOrders() : m_maker(std::make_unique<Maker>()) {}

// Defined here, where Maker is a complete type, as unique_ptr needs it to delete the object.
GeneratedOrders::~GeneratedOrders() = default;

TDMTab &GeneratedOrders::dm()
{
    return m_maker->dm();
}

QString GeneratedOrders::path(const QString &name) const
{
    return m_maker->path(name);
}

const std::vector<ObservedOrder> &GeneratedOrders::orders() const
{
    return m_maker->orders;
}

const std::map<int, QString> &GeneratedOrders::followUps() const
{
    return m_maker->followUps;
}

// The first call makes the orders and later calls in the same process get the same object. Tests
// therefore share its database, and a change one of them stores there is seen by those that
// follow.
GeneratedOrders &generatedOrders()
{
    static GeneratedOrders orders;
    return orders;
}

} // namespace repquib::testing
