/*
 * Turns the texts of one worksheet row into a product ready to be written, or into the reasons why
 * the row is left out. A reader object fetches each cell by field, converts it and collects
 * complaints instead of stopping, so one pass reports every bad cell of the row. The product is
 * handed over only if no complaint was collected; a description that had to be cut is just a note.
 * The map's ranges of prices, sizes and colours are worked out separately, before rows are read.
 */
#include "spreadsheets/product_line.h"

#include "data/column_widths.h"
#include "orders/money_text.h"
#include "spreadsheets/column_map.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace repquib {

namespace {

const QString kProductTable = QStringLiteral("PRODUTO");

// Reads the cells of one line, noting every cell it cannot take.
class ProductLineReader {
public:
    // Keeps a reference, so the cells must outlive the reader.
    explicit ProductLineReader(const ProductLineCells &cells) : m_cells(cells) {}

    double number(ProductField field) { return numberAt(m_cells[field], columnOf(field)); }

    // A blank cell counts as 0 without complaint. An unreadable one also gives 0 but adds a
    // reason, so that reading goes on and the 0 never reaches a product.
    double numberAt(const QString &text, int column)
    {
        if (text.trimmed().isEmpty())
            return 0;
        if (const std::optional<double> value = sheetNumber(text))
            return *value;
        m_reasons << productNotANumberLine(m_cells.sheetLine, column, text);
        return 0;
    }

    int whole(ProductField field)
    {
        const QString &text = m_cells[field];
        const double value = number(field);
        // Refuses 2.5, and 3000000000 because it is above 2147483647; casting a double outside
        // int's range would be undefined. A text such as "abc" was already noted by number() and
        // comes back as 0, so it is listed once.
        if (value != std::trunc(value) || std::fabs(value) > std::numeric_limits<int>::max()) {
            m_reasons << productNotANumberLine(m_cells.sheetLine, columnOf(field), text);
            return 0;
        }
        return static_cast<int>(value);
    }

    // A text that must fit its column of the table.
    QString fitting(const QString &text, const QString &table, const QString &column, int sheetColumn)
    {
        const int width = columnWidth(table, column);
        // A width of 0 or less sets no limit. The text is returned whole even when too long, since
        // the reason alone keeps the line out.
        if (width > 0 && text.size() > width)
            m_reasons << productTooLongLine(m_cells.sheetLine, sheetColumn, text, width);
        return text;
    }
    QString fitting(ProductField field, const QString &column)
    {
        return fitting(m_cells[field], kProductTable, column, columnOf(field));
    }

    // Fields are numbered from 1 and the columns array from 0, so field 1 is found at index 0. A
    // result of 0 means the field has no column.
    int columnOf(ProductField field) const { return m_cells.columns[static_cast<std::size_t>(field) - 1]; }
    QStringList &reasons() { return m_reasons; }

private:
    const ProductLineCells &m_cells;
    QStringList m_reasons;
};

// Limits each of the four parts and, through descriptionWidth, the joined text as well.
constexpr int kDescriptionPartLength = 120;

// The description and its three additions as one text, each part cut to its first 120
// characters, the first upper case.
QString joinedDescription(const ProductLineCells &cells)
{
    // The three separating blanks are added even when the additions are empty: "Mesa" alone
    // becomes "MESA" followed by three blanks.
    return cells[ProductField::Descricao].left(kDescriptionPartLength).toUpper() + QLatin1Char(' ')
           + cells[ProductField::Adicional1].left(kDescriptionPartLength) + QLatin1Char(' ')
           + cells[ProductField::Adicional2].left(kDescriptionPartLength) + QLatin1Char(' ')
           + cells[ProductField::Adicional3].left(kDescriptionPartLength);
}

int descriptionWidth()
{
    // The smaller of the two limits wins: a column of 100 gives 100, one of 200 gives 120, and an
    // unknown width gives 120.
    const int width = columnWidth(kProductTable, QStringLiteral("DESCRICAO"));
    return width > 0 ? std::min(width, kDescriptionPartLength) : kDescriptionPartLength;
}

// The length of a text without its trailing blanks.
qsizetype shownLength(const QString &text)
{
    // Keeps the separating blanks from counting as lost text: "MESA" with three trailing blanks
    // has size 7 but gives 4.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end;
}

// The names of a size or colour range, "." and empty cells left out.
QStringList rangeNames(ProductLineReader &reader, const QStringList &cells, int firstColumn, const QString &table,
                       const QString &column)
{
    QStringList names;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QString name = cells[i];
        if (name.trimmed().isEmpty() || name.trimmed() == QLatin1String("."))
            continue;
        // The column comes from the cell's place in the range, skipped cells included: with a
        // range from column 10 holding "P", "." and "G", the name "G" is checked as column 12.
        // Names are kept untrimmed and repeats are not removed.
        names << reader.fitting(name, table, column, firstColumn + static_cast<int>(i));
    }
    return names;
}

} // namespace

// Reads a cell as a number, with or without a leading "R$". No value comes back for a text that
// cannot be read or a magnitude at or above kLargestSheetNumber.
std::optional<double> sheetNumber(const QString &text)
{
    QString number = text.trimmed();
    if (number.startsWith(QStringLiteral("R$")))
        number.remove(0, 2);
    const std::optional<double> value = readTypedNumber(number);
    if (!value || std::fabs(*value) >= kLargestSheetNumber)
        return std::nullopt;
    return value;
}

ProductRanges productRanges(const std::array<int, kProductFields + 1> &numbers)
{
    // This array is indexed by the field number itself, with entry 0 left unread, unlike the
    // columns array that columnOf reads one place lower.
    const auto at = [&numbers](ProductField field) { return numbers[static_cast<std::size_t>(field)]; };
    ProductRanges ranges;
    ranges.titleLine = at(ProductField::LinhaTitulos);
    ranges.prices = {at(ProductField::PrecoInicial), at(ProductField::PrecoFinal)};
    ranges.sizes = {at(ProductField::TamanhoInicial), at(ProductField::TamanhoFinal)};
    ranges.colours = {at(ProductField::CorInicial), at(ProductField::CorFinal)};
    return ranges;
}

std::optional<QString> productMapRefusal(const ProductRanges &ranges)
{
    // Each price is stored under the title above its column, so a price range is useless without a
    // title line; worksheet lines count from 1.
    if (ranges.prices.used() && ranges.titleLine < 1)
        return kNoTitleLine;
    return std::nullopt;
}

ProductLine readProductLine(const ProductLineCells &cells)
{
    ProductLine line;
    line.code = cells[ProductField::Codigo];
    // Compared exactly, without trimming, and before anything else is read: the end line carries
    // neither a product nor reasons.
    if (line.code == kProductBlockEnd) {
        line.endOfBlock = true;
        return line;
    }
    // Without a code nothing else of the row is examined, so this is its only reason.
    if (line.code.trimmed().isEmpty()) {
        line.reasons << productBlankCodeLine(cells.sheetLine);
        return line;
    }

    using F = ProductField;
    ProductLineReader read(cells);
    ImportedProduct p;
    p.codigo = read.fitting(F::Codigo, QStringLiteral("COD_DA_FABRICA"));
    p.codBarra = read.fitting(F::CodigoBarra, QStringLiteral("COD_BARRA"));
    p.unidade = read.fitting(F::Unidade, QStringLiteral("UNIDADE"));
    p.embalagem = read.fitting(F::Embalagem, QStringLiteral("EMBALAGEM1"));
    const QString description = joinedDescription(cells);
    int descriptionColumn = 0; // the first of its parts that has a column
    for (const F part : {F::Descricao, F::Adicional1, F::Adicional2, F::Adicional3}) {
        // With no column for Descricao and Adicional1 in column 5, the note names column 5; it
        // stays 0 if none of the four has a column.
        if (descriptionColumn == 0)
            descriptionColumn = read.columnOf(part);
    }
    p.descricao = description.left(descriptionWidth());
    // Measured without trailing blanks: 118 characters and three empty additions make 121, but
    // only blanks are cut and no note is due.
    if (shownLength(description) > descriptionWidth())
        line.notes << productCutDescriptionLine(cells.sheetLine, descriptionColumn, description.trimmed(), descriptionWidth());
    p.precoVenda = read.number(F::PrecoVenda);
    p.percIpi = read.number(F::PercentualIpi);
    p.subTri = read.number(F::PercentualSt);
    p.perCom = read.number(F::PercentualComissao);
    p.seqTam = read.whole(F::SequenciaTamanho);
    p.lanPorRef = read.whole(F::TipoLancamento);
    p.altura = read.number(F::Altura);
    p.largura = read.number(F::Largura);
    p.profundidade = read.number(F::Profundidade);
    p.peso = read.number(F::Peso);
    p.precoCompra = read.number(F::PrecoCompra);
    p.precoMinimo = read.number(F::PrecoMinimo);
    // number() would turn a blank into 0, so a blank stock cell is skipped to keep "not given"
    // apart from a stock of 0.
    if (!cells[F::SaldoEstoque].trimmed().isEmpty())
        p.estoque = read.number(F::SaldoEstoque);

    // Records which fields have a column, at the same zero-based places as the columns array, so
    // that an update can tell an unmapped field from a blank cell.
    for (std::size_t i = 0; i < cells.columns.size(); ++i)
        p.mapped[i] = cells.columns[i] > 0;

    const ProductRanges &ranges = cells.ranges;
    // Taken from the map, not from the cells, so a mapped range whose cells are all blank still
    // differs from one that is not mapped.
    p.pricesMapped = ranges.prices.used();
    p.sizesMapped = ranges.sizes.used();
    p.coloursMapped = ranges.colours.used();
    if (ranges.prices.used()) {
        QSet<QString> titles;
        for (qsizetype i = 0; i < cells.prices.size(); ++i) {
            const int column = ranges.prices.first + static_cast<int>(i);
            // A price column beyond the titles gets an empty title; a second empty one then counts
            // as a repeat.
            const QString title = i < cells.priceTitles.size() ? cells.priceTitles[i] : QString();
            if (titles.contains(title))
                read.reasons() << productRepeatedTitleLine(cells.sheetLine, column, title);
            titles.insert(title);
            const QString reference = read.fitting(title, QStringLiteral("PREPRO"), QStringLiteral("REFERENCIA"), column);
            // A blank price is kept as 0 under its title, whereas blank sizes and colours are
            // dropped.
            p.precos.push_back({reference, read.numberAt(cells.prices[i], column)});
        }
    }
    if (ranges.sizes.used())
        p.tamanhos = rangeNames(read, cells.sizes, ranges.sizes.first, QStringLiteral("TAMPRO"), QStringLiteral("TAMANHO"));
    if (ranges.colours.used())
        p.cores = rangeNames(read, cells.colours, ranges.colours.first, QStringLiteral("CORPRO"), QStringLiteral("DESCRICAO"));

    line.reasons = read.reasons();
    // Product and reasons exclude each other: a single reason withholds the whole product, however
    // many cells were good.
    if (line.reasons.isEmpty())
        line.product = std::move(p);
    else
        line.notes.clear(); // the line is left out: its reasons say so
    return line;
}

QString productBlankCodeLine(int sheetLine)
{
    return QStringLiteral("LINHA %1 - CÓDIGO EM BRANCO, PRODUTO NÃO IMPORTADO").arg(sheetLine);
}

QString productNotANumberLine(int sheetLine, int column, const QString &text)
{
    // The last two texts go in with one arg call, so a percent sign and digit inside the cell's
    // text is not taken for a place to fill.
    return QStringLiteral("LINHA %1 COLUNA %2 - \"%3\" NÃO É UM NÚMERO, PRODUTO NÃO IMPORTADO")
        .arg(sheetLine)
        .arg(sheetColumnLetters(column), text);
}

QString productTooLongLine(int sheetLine, int column, const QString &text, int width)
{
    return sheetTooLongText(sheetLine, column, text, width) + QStringLiteral(", PRODUTO NÃO IMPORTADO");
}

QString productCutDescriptionLine(int sheetLine, int column, const QString &text, int width)
{
    // The width is filled into the second literal only, before the joining, so the quoted cell
    // text is never searched for place markers here.
    return sheetTooLongText(sheetLine, column, text, width)
           + QStringLiteral(", DESCRIÇÃO GRAVADA COM OS %1 PRIMEIROS").arg(width);
}

QString productRepeatedTitleLine(int sheetLine, int column, const QString &title)
{
    return QStringLiteral("LINHA %1 COLUNA %2 - TÍTULO DE PREÇO \"%3\" REPETIDO, PRODUTO NÃO IMPORTADO")
        .arg(sheetLine)
        .arg(sheetColumnLetters(column), title);
}

} // namespace repquib
