/*
 * Imports products from a worksheet, one line at a time, using the column map kept for a
 * manufacturer. ProductSheetImport reads the map in prepare, and importLine then gathers a line's
 * cells, has readProductLine judge them and passes an accepted product to ProductImportStore. The
 * store finds the product by its factory code and either updates it or inserts it under a new
 * sequence, with its prices, sizes and colours in the same transaction. Counters gathered by
 * importLine feed the closing line. prepare has to run first, since both the cells and the ranges
 * depend on the loaded map.
 */
#include "spreadsheets/product_import.h"

#include "data/code_stock.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "platform/shown_number.h"
#include "platform/spreadsheet_reader.h"
#include "spreadsheets/column_map.h"

#include <algorithm>

namespace repquib {

namespace {

// The numbers are the keys stored in CAMPO and are cast to and from ProductField, so changing one
// would give rows already stored another meaning. A label reaches the table only when its row is
// inserted.
const std::vector<ColumnMapField> &productMapFields()
{
    static const std::vector<ColumnMapField> fields{
        {1, QStringLiteral("CODIGO")},
        {2, QStringLiteral("CODIGO DE BARRA")},
        {3, QStringLiteral("DESCRICAO")},
        {4, QStringLiteral("ADICIONAL 1 A DESCRICAO")},
        {5, QStringLiteral("ADICIONAL 2 A DESCRICAO")},
        {6, QStringLiteral("ADICIONAL 3 A DESCRICAO")},
        {7, QStringLiteral("UNIDADE")},
        {8, QStringLiteral("PRECO DE VENDAS")},
        {9, QStringLiteral("EMBALAGEM")},
        {10, QStringLiteral("PERCENTUAL DE IPI")},
        {11, QStringLiteral("PERCENTUAL DE ST")},
        {12, QStringLiteral("LINHA DOS TÍTULOS DOS PREÇOS NA HORZ.")},
        {13, QStringLiteral("PREÇO REFERENCIAL INICIAL")},
        {14, QStringLiteral("PREÇO REFERENCIAL FINAL")},
        {15, QStringLiteral("PERCENTUAL DE COMISSÃO")},
        {16, QStringLiteral("TAMANHO INICIAL")},
        {17, QStringLiteral("TAMANHO FINAL")},
        {18, QStringLiteral("SEQUENCIA DE TAMANHO NO CAD.DE TAMANHOS")},
        {19, QStringLiteral("FORMA TIPO DE LANÇAMENTO (2 POR COR/MODELO)")},
        {20, QStringLiteral("COR INICIAL")},
        {21, QStringLiteral("COR FINAL")},
        {22, QStringLiteral("ALTURA")},
        {23, QStringLiteral("LARGURA")},
        {24, QStringLiteral("PROFUNIDADE")},
        {25, QStringLiteral("PESO")},
        {26, QStringLiteral("PRECO DE COMPRA")},
        {27, QStringLiteral("PRECO MÍNIMO DE VENDA")},
        {28, QStringLiteral("SALDO ESTOQUE")}};
    return fields;
}

// The fields whose column number is itself the value (a line or a column), never a cell.
bool isProductParameter(int number)
{
    switch (static_cast<ProductField>(number)) {
    case ProductField::LinhaTitulos:
    case ProductField::PrecoInicial:
    case ProductField::PrecoFinal:
    case ProductField::TamanhoInicial:
    case ProductField::TamanhoFinal:
    case ProductField::CorInicial:
    case ProductField::CorFinal:
        return true;
    default:
        return false;
    }
}

QStringList productRangeCells(const SpreadsheetGrid &grid, const SheetColumnRange &range, int row)
{
    QStringList cells;
    if (!range.used())
        return cells;
    // Every column of the range yields an entry, even when the row is before the first, so
    // positions stay aligned between lists read over the same range.
    for (int column = range.first; column <= range.last; ++column)
        cells << (row < 0 ? QString() : grid.cell(row, column - 1));
    return cells;
}

// Only a new product gets the dots; find treats an empty collection as no restriction instead of
// looking for "..".
QString collectionOrDots(const QString &collection)
{
    return collection.isEmpty() ? QStringLiteral("..") : collection;
}

} // namespace

// The manufacturer is the map's owner, so each one has its own set of rows, and an unmapped field
// reads as a blank.
SpreadsheetColumnMap productColumnMap(TDMTab &dm, int manufacturer)
{
    return SpreadsheetColumnMap(dm.DalmorQuib, {QStringLiteral("IMPPROEXC"), QStringLiteral("CAMPO"), QStringLiteral("DESCRICAO"), QStringLiteral("REPRESENTADA")},
                                productMapFields(), QStringLiteral(" "), manufacturer);
}

// Removes every row of the manufacturer, whatever its number; ensureRows on its map puts the
// default rows back without columns.
void clearProductColumnMap(TDMTab &dm, int manufacturer)
{
    Statement(dm.DalmorQuib, QStringLiteral("delete from IMPPROEXC where REPRESENTADA = ?")).exec({manufacturer});
}

ProductRanges productRanges(const SpreadsheetColumnMap &map)
{
    // Indexed by field number, so entry 0 is unused and stays 0. The map must have been reloaded,
    // or all the numbers are 0.
    std::array<int, kProductFields + 1> numbers{};
    for (int n = 1; n <= kProductFields; ++n)
        numbers[static_cast<std::size_t>(n)] = map.column(n);
    return productRanges(numbers);
}

ProductLineCells readProductCells(const SpreadsheetColumnMap &map, const ProductRanges &ranges,
                                  const SpreadsheetGrid &grid, int row)
{
    ProductLineCells cells;
    cells.sheetLine = row + 1;
    cells.ranges = ranges;
    for (int n = 1; n <= kProductFields; ++n) {
        const auto i = static_cast<std::size_t>(n) - 1;
        // Here the stored number is a position, not the place of a cell: a first price column of 8
        // would otherwise put that price into the field's text. The range itself is read further
        // down.
        if (isProductParameter(n)) {
            cells.fields[i] = map.placeholder();
            continue;
        }
        cells.fields[i] = map.cell(grid, n, row);
        // A negative stored column is recorded as 0, the same as an unmapped one.
        cells.columns[i] = std::max(map.column(n), 0);
    }
    cells.prices = productRangeCells(grid, ranges.prices, row);
    cells.priceTitles = productRangeCells(grid, ranges.prices, ranges.titleLine - 1);
    cells.sizes = productRangeCells(grid, ranges.sizes, row);
    cells.colours = productRangeCells(grid, ranges.colours, row);
    return cells;
}

std::optional<ProductRowKey> ProductImportStore::find(const QString &code)
{
    // The factory code's index finds the few products with the code; the first in key order is
    // picked here, as an ordered select would walk the manufacturer's whole key index instead.
    QString sql = QStringLiteral("select COD_LINHA, COD_CLASSE, SEQ_USUARIO from PRODUTO where COD_DA_FABRICA = ?");
    QVariantList values{code};
    // Manufacturer 0 searches the products of all manufacturers. Each condition adds its value
    // right after its text, which keeps the bound values in the order of the question marks.
    if (m_target.manufacturer != 0) {
        sql += QStringLiteral(" and COD_LINHA = ?");
        values << m_target.manufacturer;
    }
    if (!m_target.collection.isEmpty()) {
        sql += QStringLiteral(" and LINHA = ?");
        values << m_target.collection;
    }
    Statement select(m_master, sql);
    select.exec(values);
    std::optional<ProductRowKey> first;
    while (select.next()) {
        const ProductRowKey key{select.value(0).toInt(), select.value(1).toInt(), select.value(2).toInt()};
        // The select has no order, so the smallest key is kept while reading; the result is the
        // same on each run even when several products share the code.
        first = first ? std::min(*first, key) : key;
    }
    return first;
}

int ProductImportStore::nextSequence()
{
    // One above the last sequence of the manufacturer's highest class, then the next one
    // free in the chosen class. That last sequence is read for the run's first new product
    // only: after a product the run wrote, the rule gives the next free one above it (the
    // run's own products are all it adds), and the sort of the manufacturer's products is
    // not made again for every line. A number another computer took meanwhile is still
    // skipped, inside this product's transaction.
    if (!m_sequenceFrom) {
        Statement last(m_master, QStringLiteral("select first 1 SEQ_USUARIO from PRODUTO where COD_LINHA = ? "
                                                "order by COD_CLASSE desc, SEQ_USUARIO desc"));
        m_sequenceFrom = last.scalar({m_target.manufacturer}).toInt() + 1;
    }
    int sequence = *m_sequenceFrom;
    // The starting number comes from the highest class, which may not be the chosen one. If that
    // class ends at 40 and the chosen class already holds 41, the loop moves on to 42. The number
    // found is not remembered here; write does that once the product is committed.
    Statement taken(m_master, QStringLiteral("select count(*) from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? "
                                             "and SEQ_USUARIO = ?"));
    while (taken.scalar({m_target.manufacturer, m_target.classe, sequence}).toInt() > 0)
        ++sequence;
    return sequence;
}

// Needs the final key, because the stock of the code is counted over the products other than this
// one. With a sheet balance of 50 and 30 held by the others, the new product gets 20; with a
// balance of 10 it gets -20, so that the total still matches the sheet.
void ProductImportStore::insert(const ImportedProduct &p, const ProductRowKey &key)
{
    // A balance given is the code's, as the catalogue reads it over every manufacturer's product
    // of the code: the new product holds it less what the others hold. Without one it holds
    // none, and the code's stock stays as it was.
    const double estoque =
        p.estoque ? roundShown(*p.estoque - codeStockBesides(m_master, p.codigo, key.codLinha, key.codClasse, key.seqUsuario), 4)
                  : 0.0;
    // No column names are given, so the 24 values must follow the order of the table's columns; a
    // column added to PRODUTO or moved in it requires a change here.
    Statement(m_master, QStringLiteral("insert into PRODUTO values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?, ?, ?)"))
        .exec({key.codLinha, key.codClasse, key.seqUsuario, p.codigo, p.codigo, p.codBarra, p.unidade, p.precoVenda,
               p.descricao, collectionOrDots(m_target.collection), p.percIpi, p.embalagem, 0, p.perCom, p.lanPorRef,
               p.subTri, p.altura, p.largura, p.profundidade, p.peso, p.seqTam, estoque, p.precoCompra,
               p.precoMinimo});
}

void ProductImportStore::update(const ImportedProduct &p, const ProductRowKey &key)
{
    // Only what the map names is the sheet's: a price list of code, description and price
    // changes those and leaves the product's IPI, ST, packing, commission and measures as they
    // are. The collection stays too: the product was found in the one chosen, or in any when
    // none was.
    using F = ProductField;
    // These three are set whatever the map names, so the column list is never empty and the
    // statement is valid even when no other field is mapped.
    QStringList columns{QStringLiteral("COD_DO_FORNECEDOR"), QStringLiteral("COD_DA_FABRICA"), QStringLiteral("ATIVADO")};
    QVariantList values{p.codigo, p.codigo, 0};
    // Column and value are added together or not at all, which keeps the question marks and the
    // bound values in step.
    const auto take = [&](bool named, const char *column, const QVariant &value) {
        if (!named)
            return;
        columns << QString::fromLatin1(column);
        values << value;
    };
    take(p.maps(F::CodigoBarra), "COD_BARRA", p.codBarra);
    take(p.maps(F::Unidade), "UNIDADE", p.unidade);
    take(p.maps(F::PrecoVenda), "PRECO_VENDA", p.precoVenda);
    take(p.mapsDescription(), "DESCRICAO", p.descricao);
    take(p.maps(F::PercentualIpi), "PERCIPI", p.percIpi);
    take(p.maps(F::Embalagem), "EMBALAGEM1", p.embalagem);
    take(p.maps(F::PercentualComissao), "PERCOM", p.perCom);
    take(p.maps(F::TipoLancamento), "LANPORREF", p.lanPorRef);
    take(p.maps(F::PercentualSt), "SUBTRI", p.subTri);
    take(p.maps(F::Altura), "ALTURA", p.altura);
    take(p.maps(F::Largura), "LARGURA", p.largura);
    take(p.maps(F::Profundidade), "PROFUNDIDADE", p.profundidade);
    take(p.maps(F::Peso), "PESO", p.peso);
    // The join puts " = ?, " between the names and the text supplies the last " = ?", as in
    // "COD_DO_FORNECEDOR = ?, COD_DA_FABRICA = ?, ATIVADO = ?". The key's three values are
    // therefore bound after all the others.
    Statement(m_master, QStringLiteral("update PRODUTO set %1 = ? where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?")
                            .arg(columns.join(QStringLiteral(" = ?, "))))
        .exec(values + QVariantList{key.codLinha, key.codClasse, key.seqUsuario});
}

void ProductImportStore::replaceDetails(const ImportedProduct &p, const ProductRowKey &key, bool inserted)
{
    // A new product's prices, sizes and colours are the line's; an updated one keeps each kind
    // whose range the map does not name.
    const QVariantList k{key.codLinha, key.codClasse, key.seqUsuario};
    // The rows are deleted and written again rather than compared, so a line with fewer prices
    // than before leaves no old ones behind. A mapped range that yields no prices empties the
    // product's list. For a new product the delete clears whatever rows already stand under its
    // key.
    if (inserted || p.pricesMapped) {
        Statement(m_master, QStringLiteral("delete from PREPRO where LINHA = ? and CLASSE = ? and SEQ = ?")).exec(k);
        Statement price(m_master, QStringLiteral("insert into PREPRO values (?, ?, ?, ?, ?)"));
        for (const ProductPrice &row : p.precos)
            price.exec(k + QVariantList{row.referencia, row.preco});
    }
    if (inserted || p.sizesMapped) {
        Statement(m_master, QStringLiteral("delete from TAMPRO where CODIGOFORNECEDOR = ? and CODIGOCLASSE = ? and SEQUENCIA = ?"))
            .exec(k);
        Statement size(m_master, QStringLiteral("insert into TAMPRO values (?, ?, ?, ?, ?)"));
        // Sizes are numbered from 1 in the order of the line's list; colours below follow the same
        // rule.
        for (qsizetype i = 0; i < p.tamanhos.size(); ++i)
            size.exec(k + QVariantList{static_cast<int>(i) + 1, p.tamanhos[i]});
    }
    if (inserted || p.coloursMapped) {
        Statement(m_master, QStringLiteral("delete from CORPRO where CODIGOFORNECEDOR = ? and CODIGOCLASSE = ? and SEQUENCIA = ?"))
            .exec(k);
        Statement colour(m_master, QStringLiteral("insert into CORPRO values (?, ?, ?, ?, ?)"));
        for (qsizetype i = 0; i < p.cores.size(); ++i)
            colour.exec(k + QVariantList{static_cast<int>(i) + 1, p.cores[i]});
    }
}

// One transaction covers the search, the product and its details, so a failure in the details does
// not leave a product committed without them. The caller receives the key used and whether the
// product is new.
ProductImportStore::Written ProductImportStore::write(const ImportedProduct &product)
{
    FbTransaction transaction(m_master);
    Written written;
    const std::optional<ProductRowKey> existing = find(product.codigo);
    // An existing product is updated under its own key, whose class may differ from the chosen
    // one. With newWhenCodeExists set, the code found is ignored and a second product with the
    // same code is inserted.
    if (existing && !m_target.newWhenCodeExists) {
        written.key = *existing;
        update(product, written.key);
    } else {
        written.key = {m_target.manufacturer, m_target.classe, nextSequence()};
        written.inserted = true;
        insert(product, written.key);
    }
    replaceDetails(product, written.key, written.inserted);
    transaction.commit();
    // Moved on only after the commit: when an insert fails, its number stays available for the
    // next new product. Updates do not touch it.
    if (written.inserted)
        m_sequenceFrom = written.key.seqUsuario + 1;
    return written;
}

// The map is read through DalmorQuib, while the store works through DalmorQuibTransFB.
ProductSheetImport::ProductSheetImport(TDMTab &dm, const SpreadsheetGrid &grid, const ProductImportTarget &target)
    : m_map(std::make_unique<SpreadsheetColumnMap>(productColumnMap(dm, target.manufacturer))),
      m_store(dm.DalmorQuibTransFB, target), m_grid(grid)
{
}

// Defined here because destroying the map held by the unique_ptr needs the complete type, which
// column_map.h provides.
ProductSheetImport::~ProductSheetImport() = default;

// The ranges are computed from the columns that reload has just read, so the order matters. Both
// stay as they are for the whole run; a map edited later counts only after another prepare.
void ProductSheetImport::prepare()
{
    m_map->reload();
    m_ranges = productRanges(*m_map);
}

int ProductSheetImport::rowCount() const
{
    return m_grid.rowCount();
}

QString ProductSheetImport::firstField(int row) const
{
    return m_map->cell(m_grid, static_cast<int>(ProductField::Codigo), row);
}

QString ProductSheetImport::startLineNotice() const
{
    return QStringLiteral("POR FAVOR ... INFORME A PARTIR DE QUAL LINHA ESTÁ O PRIMEIRO PRODUTO NA PLANILHA DO EXCEL");
}

QString ProductSheetImport::noSheetNotice() const
{
    return QStringLiteral(
        "NÃO FOI SELECIONADA NENHUMA TABELA - OU A LINHA INFORMADA QUE ESTÁ O PRIMEIRO PRODUTO ESTÁ ERRADA");
}

// The row plays no part: the refusal concerns the ranges of the map, which are the same for every
// line.
std::optional<SheetRefusal> ProductSheetImport::refusal(int)
{
    if (const std::optional<QString> refused = productMapRefusal(m_ranges))
        return SheetRefusal{*refused, {}};
    return std::nullopt;
}

// Returns what is to be listed for the line: the reasons when it is refused, a single text when
// the database fails, the notes when it is stored. An empty list also comes back for the end of a
// block, which is reported through m_blockEnd.
QStringList ProductSheetImport::importLine(int row, const std::function<void(const QString &)> &caption)
{
    const ProductLine line = readProductLine(readProductCells(*m_map, m_ranges, m_grid, row));
    if (caption)
        caption(line.code);
    if (line.endOfBlock) {
        m_blockEnd = SheetBlockEnd{kProductNextBlock, row + 2};
        return {};
    }
    // Worksheet lines start at 1, so 0 can stand for "no line yet". Refused lines count towards
    // the range as well.
    if (m_firstLine == 0)
        m_firstLine = row + 1;
    m_lastLine = row + 1;
    if (!line.product) {
        ++m_leftOut;
        return line.reasons;
    }
    try {
        const ProductImportStore::Written written = m_store.write(*line.product);
        // Reached only when write has returned, so a product that failed is counted as left out
        // and not as stored too.
        ++(written.inserted ? m_inserted : m_updated);
    } catch (const DbError &error) {
        // A database error costs this line alone: it is turned into a listed text, and the caller
        // can go on with the next line. Exceptions of other types pass through.
        ++m_leftOut;
        return {productNotStoredLine(row + 1, line.code, error.message())};
    }
    return line.notes;
}

QStringList ProductSheetImport::closingLines() const
{
    return {productRunCountLine(m_firstLine, m_lastLine, m_inserted, m_updated, m_leftOut)};
}

QString productRunCountLine(int firstLine, int lastLine, int inserted, int updated, int leftOut)
{
    const QString lines = firstLine == 0 ? QStringLiteral("NENHUMA LINHA")
                                         : QStringLiteral("LINHAS %1 A %2").arg(firstLine).arg(lastLine);
    return QStringLiteral("%1 - GRAVADOS: %2 (%3 NOVOS, %4 ALTERADOS) - NÃO IMPORTADAS: %5")
        .arg(lines)
        .arg(inserted + updated)
        .arg(inserted)
        .arg(updated)
        .arg(leftOut);
}

// Holds the same fields as isProductParameter, keyed by map number; a parameter added there needs
// its note here. Fields read from a cell have no entry.
std::map<int, QString> productMapNotes()
{
    const QString column = QStringLiteral(" (Nº DA COLUNA)");
    return {{static_cast<int>(ProductField::LinhaTitulos), QStringLiteral(" (Nº DA LINHA)")},
            {static_cast<int>(ProductField::PrecoInicial), column},
            {static_cast<int>(ProductField::PrecoFinal), column},
            {static_cast<int>(ProductField::TamanhoInicial), column},
            {static_cast<int>(ProductField::TamanhoFinal), column},
            {static_cast<int>(ProductField::CorInicial), column},
            {static_cast<int>(ProductField::CorFinal), column}};
}

QString productNotStoredLine(int sheetLine, const QString &code, const QString &reason)
{
    // Code and reason are filled in by one arg call, so a "%3" inside a product code is not
    // mistaken for the place of the reason.
    return QStringLiteral("LINHA %1 - PRODUTO %2 NÃO GRAVADO - %3").arg(sheetLine).arg(code, reason);
}

} // namespace repquib
