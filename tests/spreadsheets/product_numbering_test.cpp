// The numbers the product import gives its new products, on a catalogue grown as a real one
// grows: products registered over years in several classes of a manufacturer, each under the
// catalogue's rule, some deleted since. Every new product must take the number the rule gives
// at that moment: one above the last number of the manufacturer's highest class, past the
// numbers its own class already holds. And a run reads the manufacturer's catalogue once,
// not again for every line.
#include "spreadsheets/product_import.h"

#include "data/fb_connection.h"
#include "data/statement.h"
#include "spreadsheets/column_map.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <map>
#include <tuple>

namespace repquib::testing::product_numbering {
namespace {

constexpr int kManufacturer = 7;
constexpr int kNewManufacturer = 15; // no product yet

struct Key {
    int linha = 0;
    int classe = 0;
    int seq = 0;
    auto operator<=>(const Key &) const = default;
};

// The catalogue's products by key, with their factory codes.
using Catalogue = std::map<Key, QString>;

void PrintTo(const Catalogue &catalogue, std::ostream *out)
{
    for (const auto &[key, code] : catalogue)
        *out << "\n  (" << key.linha << ", " << key.classe << ", " << key.seq << ") " << code.toStdString();
}

// The catalogue's numbering rule, as the registration of a product states it: the
// manufacturer's products in class and number order give the last one's number + 1 (1
// without any), raised while the chosen class already holds that number.
int ruleNumber(const Catalogue &catalogue, int linha, int classe)
{
    int number = 1;
    for (const auto &[key, code] : catalogue) {
        if (key.linha == linha)
            number = key.seq + 1; // the last one in key order stays
    }
    while (catalogue.contains(Key{linha, classe, number}))
        ++number;
    return number;
}

// A worksheet line: the code, the description, the sale price and one colour.
QStringList sheetLine(const QString &code, int n, const QString &colour = QStringLiteral("AZUL MARINHO"))
{
    return {code, QStringLiteral("sandália feminina couro legítimo %1").arg(n),
            QStringLiteral("1.%1,90").arg(n % 1000, 3, 10, QLatin1Char('0')), colour};
}

class ProductNumberingTest : public ::testing::Test {
protected:
    ProductNumberingTest()
    {
        for (const int manufacturer : {kManufacturer, kNewManufacturer}) {
            SpreadsheetColumnMap map = productColumnMap(*dm, manufacturer);
            map.ensureRows();
            for (const auto &[field, column] :
                 std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {8, 3}, {20, 4}, {21, 4}})
                map.setColumn(field, column);
        }
    }

    // Years of registrations: for three manufacturers, products added one by one in their
    // classes under the rule, every seventeenth one of them deleted later.
    void growCatalogue(int products)
    {
        QRandomGenerator random(20240611);
        Catalogue grown;
        const std::vector<int> classes{1, 2, 2, 3, 5, 6, 0};
        for (int i = 0; i < products; ++i) {
            const int linha = i % 5 == 4 ? 8 : (i % 11 == 10 ? 12 : kManufacturer);
            const int classe = classes[random.bounded(static_cast<int>(classes.size()))];
            grown[Key{linha, classe, ruleNumber(grown, linha, classe)}] = QStringLiteral("SD-%1").arg(4000 + i);
        }
        int n = 0;
        for (auto it = grown.begin(); it != grown.end();)
            it = ++n % 17 == 0 ? grown.erase(it) : std::next(it);
        FbTransaction transaction(dm->DalmorQuibTransFB);
        Statement insert(dm->DalmorQuibTransFB,
                         QStringLiteral("insert into PRODUTO values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const auto &[key, code] : grown)
            insert.exec({key.linha, key.classe, key.seq, code, code, QStringLiteral("7891234567895"),
                         QStringLiteral("PAR"), 189.9, QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO"),
                         QStringLiteral("VERÃO 2024"), 5, QStringLiteral("CX 12"), 0, 3, 1, 0, 0, 0, 0, 0, 1, 12, 95.5,
                         170});
        transaction.commit();
    }

    Catalogue stored()
    {
        Statement select(dm->DalmorQuibTransFB,
                         QStringLiteral("select COD_LINHA, COD_CLASSE, SEQ_USUARIO, COD_DA_FABRICA from PRODUTO"));
        select.exec();
        Catalogue catalogue;
        while (select.next())
            catalogue[Key{select.value(0).toInt(), select.value(1).toInt(), select.value(2).toInt()}] =
                select.value(3).toString();
        return catalogue;
    }

    struct RunCounts {
        int inserted = 0;
        int leftOut = 0;
    };
    // Runs the lines, under a title line, from the first to the last.
    RunCounts runImport(const std::vector<QStringList> &lines, const ProductImportTarget &target)
    {
        std::vector<QStringList> sheet{
            {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("PREÇO"), QStringLiteral("COR")}};
        sheet.insert(sheet.end(), lines.begin(), lines.end());
        const SpreadsheetGrid grid = sheetGrid(sheet);
        ProductSheetImport import(*dm, grid, target);
        EXPECT_TRUE(controls.runFrom(2, import));
        EXPECT_EQ(controls.listed().size(), import.leftOut() + 1)
            << controls.listed().join(QLatin1Char('\n')).toStdString();
        return {import.inserted(), import.leftOut()};
    }

    // Runs the lines under the target and checks the products it added against the rule
    // applied line by line: a line whose code the manufacturer already has updates that
    // product (unless a further one is asked for), a refused line adds nothing.
    void importAndCheck(const std::vector<QStringList> &lines, const ProductImportTarget &target,
                        const QStringList &refusedCodes = {})
    {
        const Catalogue before = stored();
        Catalogue expected = before;
        Catalogue added;
        for (const QStringList &line : lines) {
            const bool known = std::any_of(expected.begin(), expected.end(), [&](const auto &product) {
                return product.first.linha == target.manufacturer && product.second == line[0];
            });
            if ((known && !target.newWhenCodeExists) || refusedCodes.contains(line[0]))
                continue;
            const Key key{target.manufacturer, target.classe, ruleNumber(expected, target.manufacturer, target.classe)};
            expected[key] = added[key] = line[0];
        }
        ASSERT_FALSE(added.empty());

        const RunCounts counts = runImport(lines, target);
        EXPECT_EQ(counts.inserted, static_cast<int>(added.size()));
        EXPECT_EQ(counts.leftOut, static_cast<int>(refusedCodes.size()));

        Catalogue madeNow;
        for (const auto &product : stored()) {
            if (!before.contains(product.first))
                madeNow.insert(product);
        }
        EXPECT_EQ(madeNow, added) << "class " << target.classe;
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    SheetRunControls controls;
};

TEST_F(ProductNumberingTest, NewProductsTakeTheNumbersTheCataloguesRuleGives)
{
    growCatalogue(1500);
    // The database refuses one colour: that line's product is not written and its number
    // goes to the next new product.
    {
        FbTransaction ddl(dm->DalmorQuibTransFB);
        Statement(dm->DalmorQuibTransFB, QStringLiteral("create exception COR_RECUSADA 'cor recusada'")).exec();
        Statement(dm->DalmorQuibTransFB,
                  QStringLiteral("create trigger CORPRO_RECUSA for CORPRO before insert as begin "
                                 "if (new.DESCRICAO = 'RECUSADA') then exception COR_RECUSADA; end"))
            .exec();
        ddl.commit();
    }
    const Catalogue grown = stored();
    QStringList ownCodes, otherCodes;
    for (const auto &[key, code] : grown)
        (key.linha == kManufacturer ? ownCodes : otherCodes) << code;

    // New codes with, among them, codes the manufacturer has (updated), a code only another
    // manufacturer has (new here) and a refused line.
    std::vector<QStringList> mixed;
    for (int n = 1; n <= 40; ++n)
        mixed.push_back(sheetLine(QStringLiteral("NV-%1").arg(n), n));
    mixed[3] = sheetLine(ownCodes[5], 4);
    mixed[9] = sheetLine(ownCodes.last(), 10);
    mixed[12] = sheetLine(otherCodes[2], 13);
    mixed[20] = sheetLine(QStringLiteral("NV-21"), 21, QStringLiteral("RECUSADA"));

    // A class below the manufacturer's highest, which holds numbers above the highest's last.
    importAndCheck(mixed, {kManufacturer, 2, QString(), false}, {QStringLiteral("NV-21")});
    // The highest class, class 0, a class above the highest and a manufacturer without products.
    for (const int classe : {6, 0, 9}) {
        std::vector<QStringList> lines;
        for (int n = 1; n <= 25; ++n)
            lines.push_back(sheetLine(QStringLiteral("C%1-%2").arg(classe).arg(n), n));
        importAndCheck(lines, {kManufacturer, classe, QString(), false});
    }
    importAndCheck({sheetLine(QStringLiteral("X-1"), 1), sheetLine(QStringLiteral("X-2"), 2)},
                   {kNewManufacturer, 3, QString(), false});
    // Codes the manufacturer has, as further products.
    importAndCheck({sheetLine(ownCodes[0], 1), sheetLine(ownCodes[1], 2), sheetLine(QStringLiteral("NV-1"), 3)},
                   {kManufacturer, 3, QString(), true});
}

// What the engine read for the run, through its count of this attachment's record reads.
long long recordsRead(FbConnection &connection)
{
    return firstValue(connection,
                      QStringLiteral("select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$ATTACHMENTS a "
                                     "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                                     "where a.MON$ATTACHMENT_ID = current_connection"))
        .toLongLong();
}

TEST_F(ProductNumberingTest, ARunReadsTheManufacturersCatalogueOnceNotForEveryLine)
{
    growCatalogue(4000);
    const long long catalogue =
        firstValue(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from PRODUTO")).toLongLong();
    std::vector<QStringList> lines;
    for (int n = 1; n <= 200; ++n)
        lines.push_back(sheetLine(QStringLiteral("NV-%1").arg(n), n));
    const long long before = recordsRead(dm->DalmorQuibTransFB);
    EXPECT_EQ(runImport(lines, {kManufacturer, 2, QString(), false}).inserted, 200);
    const long long read = recordsRead(dm->DalmorQuibTransFB) - before;
    // The catalogue at most once, and a few records a line.
    EXPECT_LT(read, catalogue + 10 * static_cast<long long>(lines.size())) << read;
}

} // namespace
} // namespace repquib::testing::product_numbering
