#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace repquib {

// The 28 fields of the product import's column map (IMPPROEXC), by field number. The
// range and title-line entries hold, in their column number, a worksheet column or line.
enum class ProductField {
    Codigo = 1, CodigoBarra, Descricao, Adicional1, Adicional2, Adicional3, Unidade, PrecoVenda,
    Embalagem, PercentualIpi, PercentualSt, LinhaTitulos, PrecoInicial, PrecoFinal, PercentualComissao,
    TamanhoInicial, TamanhoFinal, SequenciaTamanho, TipoLancamento, CorInicial, CorFinal, Altura,
    Largura, Profundidade, Peso, PrecoCompra, PrecoMinimo, SaldoEstoque,
};
inline constexpr int kProductFields = 28;

// The largest magnitude a worksheet number may have: the money columns hold 14 digits
// before the decimals. A larger cell is refused like one that is no number.
inline constexpr double kLargestSheetNumber = 1e14;

// A number as a worksheet cell gives it, read by the order screens' parser (decimal comma,
// "." only between groups of three digits: "1.234,56" and "1234,56" read alike, "10.50" and
// "1.5" are no numbers), after a leading currency sign "R$"; nothing for a text that is no
// number or lies beyond kLargestSheetNumber.
std::optional<double> sheetNumber(const QString &text);

// A range of worksheet columns (A = 1); used when it starts above 0 and does not end
// before it starts.
struct SheetColumnRange {
    int first = 0;
    int last = 0;
    bool used() const { return first > 0 && last >= first; }
};

// Where a product line's prices, sizes and colours are, as the map gives them.
struct ProductRanges {
    int titleLine = 0; // the worksheet line of the price titles
    SheetColumnRange prices;
    SheetColumnRange sizes;
    SheetColumnRange colours;
};

// The map's number of each field (0 for a field without a row or a column) to the ranges.
ProductRanges productRanges(const std::array<int, kProductFields + 1> &numbers);
// Why a map cannot run: a price range needs the line of its titles.
std::optional<QString> productMapRefusal(const ProductRanges &ranges);
inline const QString kNoTitleLine = QStringLiteral("NÃO FOI DETERMINADA A LINHA DE TÍTULO");
inline const QString kProductBlockEnd = QStringLiteral("FIM");

// The texts of one worksheet line as the product import reads them.
struct ProductLineCells {
    int sheetLine = 0; // from 1
    std::array<QString, kProductFields> fields;  // by field number - 1; " " without a usable column
    std::array<int, kProductFields> columns{};   // the worksheet column of each field, 0 without one
    ProductRanges ranges;
    QStringList priceTitles; // the title line's cells of the price range
    QStringList prices;      // the line's cells of the price range
    QStringList sizes;
    QStringList colours;

    const QString &operator[](ProductField field) const { return fields[static_cast<std::size_t>(field) - 1]; }
    QString &operator[](ProductField field) { return fields[static_cast<std::size_t>(field) - 1]; }
};

struct ProductPrice {
    QString referencia;
    double preco = 0;
};

// A product as a line gives it: the catalogue's values, its price rows, sizes and colours.
struct ImportedProduct {
    QString codigo; // COD_DO_FORNECEDOR and COD_DA_FABRICA
    QString codBarra;
    QString unidade;
    QString descricao; // the description and its three additions, as stored
    QString embalagem;
    double precoVenda = 0;
    double percIpi = 0;
    double subTri = 0;
    double perCom = 0;
    double altura = 0;
    double largura = 0;
    double profundidade = 0;
    double peso = 0;
    int seqTam = 0;
    int lanPorRef = 0;
    // The stock of the product's code, as the catalogue reads it over every manufacturer's
    // product of the code; none when the line gives no balance.
    std::optional<double> estoque;
    double precoCompra = 0;
    double precoMinimo = 0;
    std::vector<ProductPrice> precos;
    QStringList tamanhos;
    QStringList cores;

    // What the map gives the line: the fields it names a column for, and the ranges it maps. A
    // product the line updates keeps what the map leaves out (a new one takes the blanks and
    // zeros above); a named column whose cell is empty is data.
    std::bitset<kProductFields> mapped; // by field number - 1
    bool pricesMapped = false;
    bool sizesMapped = false;
    bool coloursMapped = false;
    bool maps(ProductField field) const { return mapped.test(static_cast<std::size_t>(field) - 1); }
    // The description is named when any of its four parts is.
    bool mapsDescription() const
    {
        return maps(ProductField::Descricao) || maps(ProductField::Adicional1) || maps(ProductField::Adicional2)
               || maps(ProductField::Adicional3);
    }
};

// A line read: the end of a block ("FIM"), a product, or the reasons it is left out.
struct ProductLine {
    QString code; // as the line holds it
    bool endOfBlock = false;
    std::optional<ImportedProduct> product;
    QStringList reasons;
    QStringList notes; // what the stored product lost on the way: a description cut to its column
};

// Reads a worksheet line. Numbers are read by sheetNumber ("1.234,56", "R$ 10,00");
// an empty cell or a field without a column reads 0 (the balance none), any other cell that is not a number
// (or not a whole number where one is wanted) leaves the line out with its line and
// column named. A blank code leaves the line out. The description is upper case (accented
// letters too: "SANDÁLIA") and joined with its additions, cut to its column (more than blanks
// cut is noted with its line); other texts longer than their columns, and two price columns
// with one title, leave the line out. Every
// price column gives a price (an empty cell 0); sizes and colours skip "." and empty cells.
ProductLine readProductLine(const ProductLineCells &cells);

// What the list of rejected lines says.
QString productBlankCodeLine(int sheetLine);
QString productNotANumberLine(int sheetLine, int column, const QString &text);
QString productTooLongLine(int sheetLine, int column, const QString &text, int width);
QString productCutDescriptionLine(int sheetLine, int column, const QString &text, int width);
QString productRepeatedTitleLine(int sheetLine, int column, const QString &title);

} // namespace repquib
