#include "printout/plain_text_printout.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/empty_mark.h"
#include "data/option_flags.h"
#include "orders/order_figures.h"
#include "orders/order_figures_reading.h"
#include "orders/posted_switches.h"
#include "platform/error_dialog.h"
#include "platform/shown_number.h"
#include "platform/text_printer.h"
#include "platform/windows1252.h"
#include "printout/loaded_item_marks.h"
#include "ui/template/window_catalog.h"

#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <optional>

namespace repquib {

namespace {

constexpr int kPageLines = 34;
constexpr int kNewPageAfter = 30;    // a line counter above this opens a new page
constexpr int kClosingFitsUpTo = 26; // the closing block stays on a page up to this counter

const QString kBlank = QStringLiteral(" ");

// A number in the locale's separators with two decimals, right-aligned in its column
// after the blanks that part it from what stands on its left. A number wider than its
// column takes those blanks but one, so that a quantity of 12.500,00 or an order total
// of millions prints whole and apart from its neighbour; one wider still prints as "*"
// across its column.
QString numberColumn(double value, int blanks, int width, const QLocale &locale)
{
    const QString text = locale.toString(roundShown(value, 2), 'f', 2);
    if (text.size() > width + blanks - 1)
        return QString(blanks, QLatin1Char(' ')) + QString(width, QLatin1Char('*'));
    return text.rightJustified(blanks + width);
}

// A number with the decimals it is used with: at least `least`, up to the four it is kept
// with (a price of 129,995 and not 130,00, a quantity of 0,125).
QString usedDecimals(double value, int least, const QLocale &locale)
{
    QString text = locale.toString(roundShown(value, 4), 'f', 4);
    for (int decimals = 4; decimals > least && text.endsWith(QLatin1Char('0')); --decimals)
        text.chop(1);
    return text;
}

// One number of an item line: its text, and the column its column ends at (counted from 0).
struct ItemNumber {
    QString text;
    int end;
};

// The numbers of an item line after its description, each ending where its column ends when
// it can. A number wider than its column takes the blanks on its left, up to one blank after
// its left neighbour, so that the line total of a 12.500 m piece (236.718,75) pushes the
// discount on its left into the discount's own blanks; when the line's start stops it there,
// the numbers move right instead, each into the blanks before its right neighbour but one, as
// a quantity of 100.000,00 beside a narrow price does. Nothing when they don't all fit between
// the description and one blank and the end of the line.
std::optional<QString> placedNumbers(int firstFree, const std::array<ItemNumber, 4> &numbers)
{
    std::array<int, 4> starts{};
    int rightStart = numbers.back().end + 2; // no neighbour on the right of the last one
    for (int i = static_cast<int>(numbers.size()) - 1; i >= 0; --i) {
        const int end = std::min(numbers[i].end, rightStart - 2);
        starts[i] = end - static_cast<int>(numbers[i].text.size()) + 1;
        rightStart = starts[i];
    }
    int leftEnd = firstFree - 1; // the description's last column: one blank after it
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        starts[i] = std::max(starts[i], leftEnd + 2);
        leftEnd = starts[i] + static_cast<int>(numbers[i].text.size()) - 1;
    }
    if (leftEnd > numbers.back().end)
        return std::nullopt;
    QString line(numbers.back().end + 1 - firstFree, QLatin1Char(' '));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        line.replace(starts[i] - firstFree, numbers[i].text.size(), numbers[i].text);
    return line;
}

// The item line's columns: quantity, unit price, discount and line total, by where each
// ends and how wide it is.
enum ItemColumn { Quantity, Price, Discount, Total };
constexpr std::array<int, 4> kColumnEnds{49, 59, 68, 78};
constexpr std::array<int, 4> kColumnWidths{6, 9, 6, 9};
// The columns that may give way when a line cannot hold its numbers, the first to give way
// first: the discount, the price, the quantity.
constexpr std::array<ItemColumn, 3> kGivingWay{Discount, Price, Quantity};

// Whether a column's number may give way: the discount whatever its width; the price and the
// quantity only when wider than their columns, as a number that fits its column stands where
// its stars would.
bool mayGiveWay(ItemColumn column, const QString &text)
{
    return column == Discount || text.size() > kColumnWidths[column];
}

QString itemLine(const PlainTextItem &item, int lineDecimals, const QLocale &locale)
{
    const QString description = item.DESCRICAO.leftJustified(40, QLatin1Char(' '), true);
    const double lineTotal = printedLineTotal(item.QTDTOTAL, item.PRECOUNITARIO, lineDecimals);
    const std::array<QString, 4> texts{usedDecimals(item.QTDTOTAL, 2, locale), usedDecimals(item.ValorDigitado, 2, locale),
                                       locale.toString(roundShown(item.VALDES * item.QTDTOTAL, 2), 'f', 2),
                                       locale.toString(lineTotal, 'f', lineDecimals)};
    std::array<ItemNumber, 4> numbers;
    for (std::size_t c = 0; c < numbers.size(); ++c)
        numbers[c] = {texts[c], kColumnEnds[c]};
    if (const std::optional<QString> line = placedNumbers(40, numbers))
        return description + *line;
    // The fewest numbers give way, the first to give way first: the discount alone, then the
    // price, the price with the discount, the quantity, and so on; a number that fits once the
    // others have given way prints. One that gives way prints as stars across its column, or as
    // one star where the line holds no more.
    for (unsigned lost = 1; lost < (1u << kGivingWay.size()); ++lost) {
        bool allowed = true;
        for (std::size_t g = 0; g < kGivingWay.size(); ++g) {
            if ((lost >> g & 1u) && !mayGiveWay(kGivingWay[g], texts[kGivingWay[g]]))
                allowed = false;
        }
        if (!allowed)
            continue;
        for (const bool acrossColumn : {true, false}) {
            std::array<ItemNumber, 4> tried = numbers;
            for (std::size_t g = 0; g < kGivingWay.size(); ++g) {
                if (lost >> g & 1u)
                    tried[kGivingWay[g]].text = acrossColumn ? QString(kColumnWidths[kGivingWay[g]], QLatin1Char('*'))
                                                             : QStringLiteral("*");
            }
            if (const std::optional<QString> line = placedNumbers(40, tried))
                return description + *line;
        }
    }
    // At the last, when the line total leaves no room even so, one star each, as few as it needs.
    for (const ItemColumn column : kGivingWay) {
        numbers[column].text = QStringLiteral("*");
        if (const std::optional<QString> line = placedNumbers(40, numbers))
            return description + *line;
    }
    // A line total wider than the whole line: nothing but stars.
    QString line = description;
    for (std::size_t c = 0; c < kColumnEnds.size(); ++c)
        line += QString(kColumnEnds[c] - static_cast<int>(line.size()) + 1 - kColumnWidths[c], QLatin1Char(' '))
                + QString(kColumnWidths[c], QLatin1Char('*'));
    return line;
}

QString digits(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A text with each control character a blank: a tab, line feed or form feed would move the
// printer's head or paper and every column after it. The remark keeps its line breaks, which
// part it into its printed lines.
QString blankedControls(QString text, bool keepLineBreaks = false)
{
    for (QChar &character : text) {
        if (character.category() != QChar::Other_Control)
            continue;
        if (keepLineBreaks && (character == QLatin1Char('\r') || character == QLatin1Char('\n')))
            continue;
        character = QLatin1Char(' ');
    }
    return text;
}

// The order with its texts as the printer prints them, one character per printed one (a
// decomposed accent joined to its letter, a character the code page lacks a single "?", a
// control character a blank), so that every column is counted as it comes out on paper.
PlainTextOrder asPrinted(PlainTextOrder order)
{
    for (QString *text : {&order.CONDICAOPAGAMENTO, &order.DESMUL, &order.NOMEFAN, &order.RUA, &order.NUMERO,
                          &order.BAIRRO, &order.TELEFONE})
        *text = throughWindows1252(blankedControls(*text));
    order.ObsPed = throughWindows1252(blankedControls(order.ObsPed, true));
    for (PlainTextItem &item : order.items) {
        item.DESCRICAO = throughWindows1252(blankedControls(item.DESCRICAO));
        item.loadedMark = blankedControls(item.loadedMark);
    }
    return order;
}

class PageWriter {
public:
    PageWriter(const PlainTextOrder &order, const QLocale &locale) : m_order(asPrinted(order)), m_locale(locale) {}

    QStringList run()
    {
        for (const PlainTextItem &item : m_order.items) {
            // An item and its load's mark print on one page.
            const int markLines = item.loadedMark.isEmpty() ? 0 : 1;
            if (m_counter == 0 || m_counter + markLines > kNewPageAfter)
                startItemPage();
            write(itemLine(item, m_order.lineDecimals, m_locale));
            if (markLines != 0)
                write(QStringLiteral("  ") + item.loadedMark);
        }
        const QStringList deductions = deductionLines();
        if (m_counter > kClosingFitsUpTo - static_cast<int>(deductions.size())) {
            fillPage();
            ++m_page;
            write(QStringLiteral("                             PEDIDO                       Pag.: ") + digits(m_page, 3));
            write(ruler());
            m_counter = 3;
        }
        const QStringList remarks = m_order.ObsPed.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        write(kBlank);
        write(QStringLiteral("Obs1.:        ") + remarks.value(0));
        write(QStringLiteral("Obs2.:        ") + remarks.value(1));
        for (const QString &line : deductions)
            write(line);
        write(QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:") + numberColumn(m_order.VALORPEDIDO, 8, 9, m_locale));
        fillPage();
        return m_lines;
    }

private:
    static QString ruler() { return QString(78, QLatin1Char('-')); }

    // The order's cascade and discount in value, each under the line totals, when the order has it.
    QStringList deductionLines() const
    {
        QStringList lines;
        const auto line = [&](const QString &label, double value) {
            lines << label.leftJustified(62, QLatin1Char(' '), true) + numberColumn(value, 8, 9, m_locale);
        };
        if (m_order.cascade != 0.0)
            line(QStringLiteral("DESC.MULT.: ") + m_order.DESMUL, m_order.cascade);
        if (m_order.valueDiscount != 0.0)
            line(QStringLiteral("DESC.CAPA:"), m_order.valueDiscount);
        return lines;
    }

    void write(const QString &line)
    {
        m_lines << line;
        ++m_counter;
    }

    void fillPage()
    {
        while (m_counter < kPageLines)
            write(kBlank);
    }

    void startItemPage()
    {
        if (m_counter > 0) {
            // A page of items ends as a full one does, also when an item and its mark moved on.
            for (int counter = m_counter; counter <= kNewPageAfter; ++counter)
                m_lines << kBlank;
            m_lines << kBlank << kBlank;
        }
        ++m_page;
        m_lines << QStringLiteral("                             Pedido : ") + digits(m_order.PEDIDO, 6)
                       + QStringLiteral("                         Pag.: ") + digits(m_page, 3);
        if (m_page == 1) {
            m_lines << QStringLiteral("CLIENTE:    ") + QString::number(m_order.CODIGO) + QStringLiteral(" - ") + m_order.NOMEFAN
                    << QStringLiteral("ENDEREÇO:   ") + m_order.RUA + QStringLiteral("  ") + m_order.NUMERO + kBlank + m_order.BAIRRO
                    << QStringLiteral("TELEFONE:   ") + m_order.TELEFONE + QStringLiteral(" DATA PEDIDO: ")
                           + m_locale.toString(m_order.DATAPEDIDO, QLocale::ShortFormat)
                    << QStringLiteral("COND.PAG:   ") + m_order.CONDICAOPAGAMENTO;
        }
        m_lines << QStringLiteral("PRODUTO                                      QTDE.  UNITÁRIO     DESC.    TOTAL") << ruler();
        m_counter = m_page == 1 ? 8 : 4;
    }

    const PlainTextOrder m_order;
    const QLocale &m_locale;
    QStringList m_lines;
    int m_counter = 0;
    int m_page = 0;
};

double number(const SharedQuery &query, const QString &field)
{
    return query.value(field).toDouble();
}

// A text column as the printout prints it: the mark of a text left empty as nothing.
QString text(const SharedQuery &query, const QString &field)
{
    return shownText(SharedQuery::textOf(query.value(field)));
}

} // namespace

QStringList plainTextLines(const PlainTextOrder &order, const QLocale &locale)
{
    return PageWriter(order, locale).run();
}

PlainTextOrder readPlainTextOrder(TDMTab &dm, const QString &obsPed)
{
    PlainTextOrder order;
    const SharedQuery &cap = dm.QCapPed;
    order.PEDIDO = cap.value(QStringLiteral("PEDIDO")).toLongLong();
    order.DATAPEDIDO = cap.value(QStringLiteral("DATAPEDIDO")).toDate();
    order.CONDICAOPAGAMENTO = text(cap, QStringLiteral("CONDICAOPAGAMENTO"));
    // The total as the order window shows it and the order layouts print it: worked out
    // from the lines as they print, by the switches the order was posted under where it keeps them.
    const ManufacturerFlags flags =
        orderSwitches(dm.DalmorQuib, static_cast<int>(order.PEDIDO),
                      readManufacturerFlags(dm, cap.value(QStringLiteral("CODIGOFORNECEDOR")).toInt()));
    const OrderFigures figures = readOrderFigures(dm.DalmorQuib, static_cast<int>(order.PEDIDO), flags);
    order.VALORPEDIDO = figures.total;
    order.cascade = figures.cascade;
    order.valueDiscount = figures.valueDiscount;
    order.DESMUL = text(cap, QStringLiteral("DESMUL")).trimmed();
    order.lineDecimals = flags.fourDecimalValues() ? 4 : 2;
    order.ObsPed = shownText(obsPed);

    SharedQuery &client = dm.QCli;
    client.close();
    client.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where CODIGO = :Codigo")});
    client.setParam(QStringLiteral("Codigo"), cap.value(QStringLiteral("CODIGOCLIENTE")).toLongLong());
    client.open();
    // The order names its client: its code prints though the client was deleted since.
    order.CODIGO = cap.value(QStringLiteral("CODIGOCLIENTE")).toLongLong();
    if (client.first()) {
        order.NOMEFAN = text(client, QStringLiteral("NOMEFAN"));
        order.RUA = text(client, QStringLiteral("RUA"));
        order.NUMERO = text(client, QStringLiteral("NUMERO"));
        order.BAIRRO = text(client, QStringLiteral("BAIRRO"));
        order.TELEFONE = text(client, QStringLiteral("TELEFONE"));
    }

    SharedQuery &items = dm.QImpPed;
    items.close();
    items.setSql({QStringLiteral("select *  from ImpPed"), QStringLiteral(" where Pedido = :Pedido"),
                  QStringLiteral(" ORDER BY Item")});
    items.setParam(QStringLiteral("Pedido"), order.PEDIDO);
    items.open();
    LoadedItemMarks marks(dm.DalmorQuib);
    for (bool more = items.first(); more; more = items.next()) {
        order.items << PlainTextItem{text(items, QStringLiteral("DESCRICAO")), number(items, QStringLiteral("QTDTOTAL")),
                                     number(items, QStringLiteral("VALORDIGITADO")), number(items, QStringLiteral("VALDES")),
                                     number(items, QStringLiteral("PRECOUNITARIO")), marks.of(items)};
    }
    items.first();
    return order;
}

bool ImprimeMatricial(TDMTab &dm, int pedido, const QString &obsPed, TextPrinter &printer)
{
    try {
        dm.QCapPed.close();
        dm.QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        dm.QCapPed.setParam(QStringLiteral("Pedido"), pedido);
        dm.QCapPed.open();
        if (!dm.QCapPed.first())
            throw DbError(QStringLiteral("Pedido não existe"));
        const QStringList lines = plainTextLines(readPlainTextOrder(dm, obsPed));
        printer.open();
        for (const QString &line : lines)
            printer.writeLine(line);
        printer.close();
        return true;
    } catch (const std::exception &error) {
        mostraFalhaDeImpressao(printer, error);
    }
    return false;
}

void mostraFalhaDeImpressao(TextPrinter &printer, const std::exception &error)
{
    try {
        printer.close();
    } catch (const TextPrinterError &) {
        // The first failure is the one to report.
    }
    const QString cause = QString::fromStdString(error.what());
    if (dynamic_cast<const TextPrinterError *>(&error))
        showErrorDialog(QStringLiteral("Erro! Impressora não configurada na porta LPT1!\n") + cause);
    else
        showErrorDialog(cause);
}

void registerPlainTextPrintoutOperation()
{
    registerOperation(QStringLiteral("ImprimeMatricial"), WindowOpener([](const QVariantMap &inputs) {
                          if (!DMTab)
                              return QVariantMap();
                          TextPrinter printer(configuredTextPrinter());
                          const bool printed = ImprimeMatricial(*DMTab, inputs.value(QStringLiteral("Pedido")).toInt(),
                                                                inputs.value(QStringLiteral("ObsPed")).toString(), printer);
                          return QVariantMap{{QStringLiteral("Impresso"), printed}};
                      }));
}

} // namespace repquib
