// The PDF of a 200-item order in layout 1, against the same rows read through the
// engine's client interface and the same sheet drawn straight onto a PDF writer.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/order_sheet_layout1.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_fields.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace repquib;
using bench::kSheetFirstPage;
using bench::kSheetFonts;
using bench::kSheetItemRow;
using bench::kSheetPageFooter;
using bench::kSheetPageHeader;
using bench::kSheetSummary;
using bench::RawDatabase;
using bench::RawRow;
using bench::RawStatement;
using bench::SheetFont;
using bench::SheetItem;
using bench::SheetKind;

// The number of IMPPED rows that order 1234 gets, and so what sets the page count. With 200 rows
// the raw sheet takes 10 on the first page and 16 on a full later one, which makes 14 pages, the
// last for the totals alone.
const int kPrintedItems = bench::dataSize(200, 10);

// Holds one temporary folder of databases that both benchmarks read: dm for the printout, the
// three raw connections for its twin. Members are destroyed in reverse order of declaration, so
// the connections and dm go before dir deletes the folder; dir has to stay first.
struct PrintoutFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<RawDatabase> rawMain, rawMaster, rawLocal;

    void insert(const QString &table, const QVariantMap &values)
    {
        const TableDef &definition = schemaTable(table);
        SharedQuery &writer = definition.database == Database::Main ? dm->QServ : dm->QTransf;
        insertRow(writer, definition, values);
    }

    // Order counts here: the databases are made first, dm is attached to their folder, the rows go
    // in, and the raw connections open last, after the order's items are committed.
    PrintoutFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"TIPEND", 0}});
        insert(QStringLiteral("REPTAM"), {{"CODIGOREP", 7}, {"SEQ", 1}, {"T1", "P"}, {"T2", "M"}, {"T3", "G"}, {"T4", "GG"}});
        insert(QStringLiteral("CLIENTE"), {{"CODIGO", 152}, {"NOME", "Loja Bela Vista Ltda"}, {"RUA", "Rua das Flores"},
                                           {"RUACOB", ".."}, {"RUAENT", ".."}, {"CIDADE", "Caxias do Sul"}});
        dm->QTransf.setSql(QStringLiteral("update USUARIO set NOME = 'Quib Representações', PRIORIDADE = 0"));
        dm->QTransf.execSql();
        insert(QStringLiteral("USUSEN"), {{"CODUSU", 1}, {"NOME", "bench"}, {"PASTA", dir.path()}});
        insert(QStringLiteral("CAPPED"), {{"PEDIDO", 1234}, {"CODIGOCLIENTE", 152}, {"CODIGOFORNECEDOR", 7},
                                          {"CODIGOTRANSPORTADORA", 3}, {"CODIGOVENDEDOR", 4},
                                          {"DATAPEDIDO", QDate(2026, 12, 11)}, {"VALORPEDIDO", 91800.0}, {"TOTIPI", 0}});
        // Puts the item inserts under one transaction. The figures of a row agree with each other:
        // sizes 2 + 4 + 6 make QTDTOTAL 12, 12 x 45.9 is PRECOTOTAL 550.8, and 5 + 3 is PERCDES 8.
        FbTransaction transaction(dm->DalmorQuib);
        for (int i = 1; i <= kPrintedItems; ++i)
            insert(QStringLiteral("IMPPED"),
                   {{"PEDIDO", 1234}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1}, {"COR", QStringLiteral("Preto %1").arg(i)},
                    {"SEQ", i}, {"ITEM", i}, {"PRODUTO", QStringLiteral("SAND-%1").arg(i)}, {"QTDTOTAL", 12},
                    {"PRECOUNITARIO", 45.9}, {"PRECOTOTAL", 550.8}, {"DESCRICAO", "Sandália couro"}, {"TIPO", "A"},
                    {"T1", 2}, {"T2", 4}, {"T4", 6}, {"PERCDES", 8}, {"IPIPER", 5}, {"VALORDIGITADO", 49.9},
                    {"DES", "5+3"}});
        transaction.commit();
        dm->TUsuSen.open();
        rawMain = std::make_unique<RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        rawMaster = std::make_unique<RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
        rawLocal = std::make_unique<RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Local)));
    }
};

PrintoutFixture &printoutFixture()
{
    // Built on the first call and kept until the program ends. Both benchmarks call this before
    // their timed loop, so whichever runs first pays for the setup outside its measured time.
    static PrintoutFixture instance;
    return instance;
}

void BM_OrderPdf_Layout1(benchmark::State &state)
{
    PrintoutFixture &f = printoutFixture();
    for (auto _ : state) {
        PrintoutFields fields;
        fields.EmPdf = 9;
        fields.TipRel = 0;
        const QString path = printOrder(*f.dm, 1234, fields);
        benchmark::DoNotOptimize(path);
    }
}
REPQUIB_BENCHMARK(BM_OrderPdf_Layout1)->Unit(benchmark::kMillisecond);

// The same printout by hand: the rows the printout reads, read through the engine's client
// interface, and the sheet of layout 1 drawn from fixed tables onto a PDF writer, with
// the same texts, fills, lines, boxes and fonts at the same places and the same pages.
QString sheetText(const RawRow &row, unsigned column)
{
    return QString::fromStdString(row.text(column));
}

// One item row's texts, by the row's place in kSheetItemRow.
using SheetRowTexts = std::array<QString, std::size(kSheetItemRow)>;

struct SheetOrder {
    QHash<QString, QString> values; // the header's and the totals' "@NAME" values
    std::vector<SheetRowTexts> items;
};

// The CAPPED row is read first, because it yields the codes that later selects take as parameters
// and the order value behind the printed totals. Rows the sheet draws nothing from are fetched all
// the same, so that the cost of reading them counts.
SheetOrder readSheetOrder(PrintoutFixture &f, int pedido)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    auto money = [&brazil](double v) { return brazil.toString(v, 'f', 2); };
    SheetOrder order;
    int cliente = 0;
    int representada = 0;
    int transportadora = 0;
    int redespache = 0;
    int vendedor = 0;
    double valorPedido = 0;
    double totIpi = 0;
    double totSubTri = 0;
    // Makes a new statement for each call, binds the parameters by position from 0 and passes each
    // row to use. Creating the statement is therefore part of the measured time.
    auto each = [](RawDatabase &db, Firebird::ITransaction *t, const char *sql, std::initializer_list<int> params,
                   const std::function<void(const RawRow &)> &use) {
        RawStatement statement(db, t, sql);
        int i = 0;
        for (const int p : params)
            statement.setInt(i++, p);
        statement.fetchRows(t, use);
    };

    Firebird::ITransaction *main = f.rawMain->begin(true);
    Firebird::ITransaction *master = f.rawMaster->begin(true);
    Firebird::ITransaction *local = f.rawLocal->begin(true);
    each(*f.rawMain, main, "select * from CAPPED where PEDIDO = ?", {pedido}, [&](const RawRow &row) {
        cliente = row.integer(row.column("CODIGOCLIENTE"));
        representada = row.integer(row.column("CODIGOFORNECEDOR"));
        transportadora = row.integer(row.column("CODIGOTRANSPORTADORA"));
        redespache = row.integer(row.column("REDESPACHE"));
        vendedor = row.integer(row.column("CODIGOVENDEDOR"));
        valorPedido = row.numeric(row.column("VALORPEDIDO"));
        totIpi = row.numeric(row.column("TOTIPI"));
        totSubTri = row.numeric(row.column("TOTSUBTRI"));
        order.values[QStringLiteral("PEDIDO")] = QString::number(row.integer(row.column("PEDIDO")));
        // row.date gives a day count from 17 November 1858, Firebird's day zero. Day 61385 is 11
        // December 2026 and prints as 11/12/2026.
        order.values[QStringLiteral("DATAPEDIDO")] =
            QDate(1858, 11, 17).addDays(row.date(row.column("DATAPEDIDO"))).toString(QStringLiteral("dd/MM/yyyy"));
    });
    each(*f.rawMain, main, "select * from CLIENTE where CODIGO = ?", {cliente}, [&](const RawRow &row) {
        order.values[QStringLiteral("CLIENTE")] =
            QStringLiteral("%1 - %2").arg(row.integer(row.column("CODIGO"))).arg(sheetText(row, row.column("NOME")));
        order.values[QStringLiteral("RUA")] = sheetText(row, row.column("RUA"));
        order.values[QStringLiteral("CIDADE")] = sheetText(row, row.column("CIDADE"));
    });

    // The item rows: each value by its column and its printed form.
    enum class Form { Text, Whole, Blank0, Places0, Places2, Places3 };
    // index is the place in kSheetItemRow and also the place of the finished text in
    // SheetRowTexts. column points into the table's own text, just past the '@'.
    struct Slot {
        std::size_t index;
        const char *column;
        Form form;
    };
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < std::size(kSheetItemRow); ++i) {
        // Entries without '@' get no slot and their text stays empty, since the painter asks for a
        // value only where the entry starts with '@'.
        const QLatin1StringView key(kSheetItemRow[i].text);
        if (!key.startsWith(QLatin1Char('@')))
            continue;
        const char *column = kSheetItemRow[i].text + 1;
        Form form = Form::Text;
        // The prefix catches the size quantities such as @T1, so TIPO, which is a text, has to be
        // excepted by name. Another text column whose name begins with T would need the same. Keys
        // that match no branch stay Text.
        if (key.startsWith(QLatin1StringView("@T")) && key != QLatin1StringView("@TIPO"))
            form = Form::Blank0;
        else if (key == QLatin1StringView("@QTDTOTAL"))
            form = Form::Whole;
        else if (key == QLatin1StringView("@IPIPER"))
            form = Form::Places0;
        else if (key == QLatin1StringView("@PERCDES"))
            form = Form::Places3;
        else if (key == QLatin1StringView("@VALORDIGITADO") || key == QLatin1StringView("@SUBTRI")
                 || key == QLatin1StringView("@PRECOUNITARIO") || key == QLatin1StringView("@PRECOTOTAL"))
            form = Form::Places2;
        slots.push_back({i, column, form});
    }
    std::vector<unsigned> columns;
    double totalQuantity = 0;
    double gross = 0;
    each(*f.rawMain, main, "select * from IMPPED where PEDIDO = ? order by ITEM", {pedido}, [&](const RawRow &row) {
        // Column numbers are looked up on the first row, as the lookup needs a row, and are kept
        // for the rest. columns runs parallel to slots: columns[n] belongs to slots[n].
        if (columns.empty()) {
            for (const Slot &slot : slots)
                columns.push_back(row.column(slot.column));
        }
        SheetRowTexts texts;
        for (std::size_t n = 0; n < slots.size(); ++n) {
            const unsigned c = columns[n];
            QString &out = texts[slots[n].index];
            if (slots[n].form == Form::Text) {
                out = sheetText(row, c);
                continue;
            }
            // A null number leaves the cell empty instead of printing a zero.
            if (row.isNull(c))
                continue;
            const double v = row.numeric(c);
            switch (slots[n].form) {
            case Form::Whole:
                out = QString::number(v);
                break;
            // A size with quantity 0 prints nothing, while 2 prints as 2.
            case Form::Blank0:
                if (v != 0)
                    out = QString::number(v, 'f', 0);
                break;
            case Form::Places0:
                out = brazil.toString(v, 'f', 0);
                break;
            case Form::Places2:
                out = money(v);
                break;
            case Form::Places3:
                out = brazil.toString(v, 'f', 3);
                break;
            case Form::Text:
                break;
            }
        }
        // The totals are summed from the numbers, not from the formatted texts. Each fixture row
        // adds 12 pieces and 12 x 49.9 = 598.80, so 200 rows give 2.400 and 119.760,00.
        const double quantity = row.numeric(row.column("QTDTOTAL"));
        totalQuantity += quantity;
        gross += quantity * row.numeric(row.column("VALORDIGITADO"));
        order.items.push_back(std::move(texts));
    });
    auto readAll = [&](RawDatabase &db, Firebird::ITransaction *t, const char *sql, std::initializer_list<int> params) {
        each(db, t, sql, params, [](const RawRow &) {});
    };
    readAll(*f.rawMaster, master, "select * from TRANSP where CODIGO = ?", {transportadora});
    readAll(*f.rawMaster, master, "select * from REPRES where CODIGO = ?", {representada});
    readAll(*f.rawMain, main, "select * from NUMCLI where CODIGOREPRES = ? and CODIGOCLIENTE = ?", {representada, cliente});
    readAll(*f.rawMaster, master, "select * from TRANSP where CODIGO = ?", {redespache});
    readAll(*f.rawMaster, master, "select * from VENDEDOR where CODIGO = ?", {vendedor});
    readAll(*f.rawMain, main, "select * from CLINOTFISELE where CODCLI = ? order by CODCLI", {cliente});
    // No where clause: with more than one USUARIO row the last one read gives EMPRESA. The fixture
    // sets NOME alike in all of them.
    each(*f.rawMaster, master, "select * from USUARIO", {}, [&](const RawRow &row) {
        order.values[QStringLiteral("EMPRESA")] = sheetText(row, row.column("NOME"));
    });
    readAll(*f.rawMaster, master, "select PARAMETRO from PAREMP where CODIGO = ?", {representada});
    readAll(*f.rawLocal, local, "select * from PARRAMETRO where CODIGO = ?", {1});
    readAll(*f.rawMaster, master, "select * from REPTAM where CODIGOREP = ? and SEQ = ?", {representada, 1});
    main->commit(&f.rawMain->status());
    master->commit(&f.rawMaster->status());
    local->commit(&f.rawLocal->status());

    order.values[QStringLiteral("TOTQTD")] = brazil.toString(totalQuantity, 'f', 0);
    order.values[QStringLiteral("TOTBRUTO")] = money(gross);
    // VALORPEDIDO is taken as including TOTIPI and TOTSUBTRI: 1000 with 50 and 30 prints 920,00.
    order.values[QStringLiteral("TOTSEMIMP")] = money(valorPedido - totIpi - totSubTri);
    order.values[QStringLiteral("TOTIPI")] = money(totIpi);
    order.values[QStringLiteral("TOTPED")] = money(valorPedido);
    order.values[QStringLiteral("IMPRESSO")] =
        QStringLiteral("Impresso em: %1").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    return order;
}

// Draws tables of SheetItem, measured in millimetres, onto a painter that counts in dots. The
// fonts are built once, and the font last set is remembered so that texts in the same font don't
// set it again. That holds only while nobody else sets a font on the painter, which must also
// outlive this object.
class SheetPainter {
public:
    SheetPainter(QPainter &painter, double dotsPerMm) : m_painter(painter), m_dotsPerMm(dotsPerMm)
    {
        // Kept in the order of kSheetFonts, because item.font is used as an index into m_fonts.
        for (const SheetFont &f : kSheetFonts) {
            QFont font(QString::fromLatin1(f.family));
            font.setPointSizeF(f.size);
            font.setBold(f.bold);
            font.setUnderline(f.underline);
            font.setHintingPreference(QFont::PreferNoHinting);
            m_fonts.push_back(font);
        }
    }

    // Draws one table moved down by top millimetres. Entries are drawn in table order, so a later
    // one covers an earlier one where they overlap. valueOf receives the entry's place and its
    // name without the '@'; item rows look up by place, headers by name.
    template <std::size_t N>
    void draw(const SheetItem (&items)[N], double top, const std::function<QString(std::size_t, const char *)> &valueOf)
    {
        for (std::size_t i = 0; i < N; ++i) {
            const SheetItem &item = items[i];
            // At 1200 dpi a millimetre is 1200 / 25.4 = 47.24 dots, so a row of 14.7 mm is about
            // 694 dots high.
            const QRectF r((item.x) * m_dotsPerMm, (top + item.y) * m_dotsPerMm, item.w * m_dotsPerMm, item.h * m_dotsPerMm);
            switch (item.kind) {
            case SheetKind::Box:
                m_painter.fillRect(r, QColor(QRgb(item.fill)));
                break;
            case SheetKind::Line:
                m_painter.setPen(QPen(Qt::black, m_dotsPerPoint));
                m_painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            case SheetKind::Text: {
                // A negative fill means no background; 0 is black, not none.
                if (item.fill >= 0)
                    m_painter.fillRect(r, QColor(QRgb(item.fill)));
                QRectF box = r;
                if (item.topRule > 0) {
                    m_painter.setPen(QPen(Qt::black, item.topRule * m_dotsPerPoint));
                    m_painter.drawLine(r.topLeft(), r.topRight());
                    // topRule is in points: 1 point is 25.4 / 72 = 0.353 mm, or 16.67 dots. The
                    // text box starts that much lower, which keeps the text off the rule.
                    box.setTop(r.top() + item.topRule * 25.4 / 72 * m_dotsPerMm);
                }
                const QString text = item.text[0] == '@' ? valueOf(i, item.text + 1) : QString::fromUtf8(item.text);
                // Leaves the switch with fill and rule already drawn, so an empty cell still shows
                // its background.
                if (text.isEmpty())
                    break;
                if (item.font != m_font) {
                    m_painter.setFont(m_fonts[static_cast<std::size_t>(item.font)]);
                    m_font = item.font;
                }
                m_painter.setPen(Qt::black);
                m_painter.drawText(box, item.flags, text);
                break;
            }
            }
        }
    }

private:
    QPainter &m_painter;
    double m_dotsPerMm;
    // Fixed for 1200 dpi and not derived from the dotsPerMm passed in, so a change of the writer's
    // resolution has to be made here as well.
    double m_dotsPerPoint = 1200 / 72.0;
    std::vector<QFont> m_fonts;
    int m_font = -1;
};

void BM_OrderPdf_Layout1_Raw(benchmark::State &state)
{
    PrintoutFixture &f = printoutFixture();
    // All in millimetres. bottom is 297 - 10 - 6 = 281. The heights must fit the blocks in the
    // sheet tables, since the page breaks are worked out from these numbers and not from the drawn
    // entries.
    constexpr double top = 10;
    constexpr double bottom = 297 - 10 - 6; // above the page footer
    constexpr double titleHeight = 97.3;
    constexpr double headerHeight = 25.4;
    constexpr double rowHeight = 14.7;
    constexpr double summaryHeight = 49;
    for (auto _ : state) {
        const SheetOrder order = readSheetOrder(f, 1234);

        // The page of each row and of the totals.
        std::vector<int> rowPages;
        std::vector<double> rowTops;
        int page = 0;
        double y = top + titleHeight + headerHeight;
        // The first page starts its rows at 10 + 97.3 + 25.4 = 132.7, and ten rows end at 279.7.
        // An eleventh would pass 281, so it moves to the next page, where rows start at 35.4. The
        // 0.01 absorbs rounding in the repeated additions.
        for (std::size_t i = 0; i < order.items.size(); ++i) {
            if (y + rowHeight > bottom + 0.01) {
                ++page;
                y = top + headerHeight;
            }
            rowPages.push_back(page);
            rowTops.push_back(y);
            y += rowHeight;
        }
        // The totals are never split. After 200 rows y is 241.2, and 241.2 + 49 passes 281, so
        // they get a page of their own under a repeated page header.
        if (y + summaryHeight > bottom + 0.01) {
            ++page;
            y = top + headerHeight;
        }
        const int summaryPage = page;
        const double summaryTop = y;
        // Known before anything is drawn, because the footer of the first page already prints the
        // page count.
        const int pages = page + 1;

        QFile file(f.dir.filePath(QStringLiteral("raw.pdf")));
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(QStringLiteral("raw"));
        writer.setCreator(QStringLiteral("RepQuib"));
        // Zero margins put the painter's origin at the corner of the paper, which the tables'
        // positions count from.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        SheetPainter sheet(painter, 1200 / 25.4);
        auto headerValue = [&order](std::size_t, const char *key) { return order.values.value(QLatin1StringView(key)); };
        std::size_t row = 0;
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                writer.newPage();
            if (p == 0) {
                sheet.draw(kSheetFirstPage, 0, headerValue);
                sheet.draw(kSheetPageHeader, top + titleHeight, headerValue);
            } else {
                sheet.draw(kSheetPageHeader, top, headerValue);
            }
            // row carries over from page to page. rowPages never decreases, so the loop stops at
            // the first row of the next page; a page with only the totals draws none.
            for (; row < order.items.size() && rowPages[row] == p; ++row) {
                const SheetRowTexts &texts = order.items[row];
                sheet.draw(kSheetItemRow, rowTops[row], [&texts](std::size_t i, const char *) { return texts[i]; });
            }
            if (p == summaryPage)
                sheet.draw(kSheetSummary, summaryTop, headerValue);
            const QString pageText = QStringLiteral("Pagina %1 de %2").arg(p + 1).arg(pages);
            sheet.draw(kSheetPageFooter, bottom, [&](std::size_t, const char *key) {
                return qstrcmp(key, "PAGINA") == 0 ? pageText : headerValue(0, key);
            });
        }
        // Finishes the PDF inside the timed pass, while writer and file still exist.
        painter.end();
    }
}
REPQUIB_BENCHMARK(BM_OrderPdf_Layout1_Raw)->Unit(benchmark::kMillisecond);

} // namespace
