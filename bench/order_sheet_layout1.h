/*
 * Holds a printed order sheet as constant data and has no drawing code of its own. Each item
 * places one text, line or box and picks its font by index from the font table, so the font table
 * and the item tables have to change together. The items are split by the band they belong to:
 * those of the first page have fixed places on the page, while header, item row, summary and
 * footer measure y from their own top, so a drawer adds the band's current top and can repeat the
 * band at another height. Everything is constexpr, so nothing is set up or freed at run time.
 */
#pragma once

// The sheet of the order printout in layout 1 as a hand-written program would draw it:
// fixed tables of its texts, lines and boxes, in millimetres. A text "@NAME" is a value of
// the order filled in when drawing; an empty value draws nothing but its fill.
namespace repquib::bench {

enum class SheetKind { Text, Line, Box };

// An entry has no name and is known only by its place in kSheetFonts. The fields are set by
// position, and bold and underline are both bool, so swapping the two compiles without a word.
struct SheetFont {
    // Points to a string literal, which lives as long as the program, so nobody frees it. Where
    // the family is not installed, Qt's font matching takes a substitute with other letter widths.
    // That shows most in the heading from "Qtd." to "Vl.Tot": it is one string spaced with blanks,
    // and it stands over the amount columns only by the widths of its font.
    const char *family;
    // Not in the millimetres of the positions: size 10 stands in boxes 5.0 high and size 7 in
    // boxes 3.5 high. The boxes do not grow with the font, so a larger size also needs a larger h
    // in the items that use it.
    double size;
    bool bold;
    // False in all eight fonts of the table, so no text of this sheet is underlined at present.
    bool underline;
};

// A plain aggregate filled by position. The ints font, flags and fill stand side by side, so two
// of them in the wrong order still compile and show only on paper. A new field is best added with
// all the tables in view: an initialiser left off the end makes its field zero, which for text
// would be a null pointer.
struct SheetItem {
    SheetKind kind;
    // The upper left corner and the extent. In the band tables only y starts anew; x keeps the
    // scale of the page, so the full-width rules and bars run from 10.0 to 10.0 + 190.0 = 200.0
    // everywhere. The size columns have the same x in kSheetPageHeader and kSheetItemRow (38.7,
    // 48.8, 59.1 and on to 130.1), and a column moved in one table has to be moved in the other,
    // or the headings no longer stand over their quantities.
    double x, y, w, h;
    // A zero-based index, 0 to 7 with the present eight fonts; nothing here checks the range. For
    // example 3 is the bold Tahoma 8 of the labels and 5 the same size without bold for the
    // client's values.
    int font;       // in kSheetFonts
    // Bits added together: 0x1 left, 0x2 right, 0x4 centred across, 0x20 top, 0x80 centred in
    // height, 0x1000 word wrap. So 0x1021 is a wrapped text at the top left, 0x22 sets amounts to
    // the right, and 0x84 centres a heading both ways. Plain numbers let this header do without
    // any Qt include.
    int flags;      // Qt alignment and word wrap
    // None is -1 because 0 is a colour of its own, black. 0xdcdcdc, 220 in each of red, green and
    // blue, shades every second size column. In the first heading row the empty texts at 79.4,
    // 99.5 and 120.0 are there only for this shade; the unshaded columns between them have no
    // entry in that row, as they would draw nothing.
    int fill;       // 0xRRGGBB; -1 none
    // In points although the positions are in millimetres: 2 points are 2/72 inch, about 0.7 mm.
    // Only the two footer texts set it, and as each rule is as wide as its text, the footer gets
    // two pieces, 10.0 to 103.0 and 111.0 to 204.0, with a gap of 8 mm.
    double topRule; // the width in points of a rule along the text's top; 0 none
    // Not null in any entry; lines and boxes have an empty string. Labels such as "Descrição" hold
    // letters outside ASCII, so they have to be decoded in the encoding the compiler gives its
    // literals, which is UTF-8 by default with GCC and Clang. A single blank is not an empty
    // value: it counts as a text that shows nothing.
    const char *text;
};

// The items refer to these entries by number, so their order is fixed. A new font goes at the end;
// one put in the middle would silently shift the font of every item with a higher index. Being
// inline, the table is one object for all sources that include the header.
inline constexpr SheetFont kSheetFonts[] = {
    {"Tahoma", 10, true, false},
    {"Arial", 10, false, false},
    {"Tahoma", 10, false, false},
    {"Tahoma", 8, true, false},
    {"Tahoma", 11, true, false},
    {"Tahoma", 8, false, false},
    {"Tahoma", 7, false, false},
    {"Arial", 8, false, false},
};

// First page only, in page coordinates.
inline constexpr SheetItem kSheetFirstPage[] = {
    {SheetKind::Text, 108.5, 11.0, 21.0, 5.0, 0, 0x1021, -1, 0, "Telef.:"},
    {SheetKind::Text, 108.5, 16.9, 21.0, 5.0, 0, 0x1021, -1, 0, "Celular:"},
    {SheetKind::Text, 108.5, 22.7, 21.0, 5.0, 0, 0x1021, -1, 0, "Contato:"},
    {SheetKind::Text, 108.5, 36.7, 21.0, 5.0, 0, 0x1021, -1, 0, "Email:"},
    {SheetKind::Text, 187.3, 11.0, 12.0, 5.0, 0, 0x1021, -1, 0, "Ped.:"},
    {SheetKind::Text, 156.3, 16.9, 40.0, 5.0, 1, 0x22, -1, 0, "@PEDIDO"},
    {SheetKind::Text, 156.3, 27.7, 40.0, 5.0, 2, 0x22, -1, 0, "@DATAPEDIDO"},
    {SheetKind::Text, 147.6, 49.9, 15.8, 4.3, 3, 0x1021, -1, 0, "CNPJ.:"},
    {SheetKind::Text, 102.7, 55.0, 15.8, 4.3, 3, 0x1021, -1, 0, "Nr.:"},
    {SheetKind::Text, 147.6, 55.0, 15.8, 4.3, 3, 0x1021, -1, 0, "Compl.:"},
    {SheetKind::Text, 102.7, 59.2, 15.8, 4.3, 3, 0x1021, -1, 0, "Uf.:"},
    {SheetKind::Text, 147.6, 59.2, 15.8, 4.3, 3, 0x1021, -1, 0, "IE.:"},
    {SheetKind::Text, 102.7, 64.0, 15.8, 4.3, 3, 0x1021, -1, 0, "Cep:"},
    {SheetKind::Text, 147.6, 64.0, 15.8, 4.3, 3, 0x1021, -1, 0, "Suframa:"},
    {SheetKind::Text, 102.7, 68.9, 15.8, 4.3, 3, 0x1021, -1, 0, "EmailNF:"},
    {SheetKind::Text, 147.6, 73.7, 15.8, 4.3, 3, 0x1021, -1, 0, "Sit.NF:"},
    {SheetKind::Text, 102.7, 80.5, 17.8, 4.3, 3, 0x1021, -1, 0, "Entrega:"},
    {SheetKind::Text, 147.6, 80.5, 15.8, 4.3, 3, 0x1021, -1, 0, "Tabela:"},
    {SheetKind::Text, 102.7, 85.5, 17.8, 4.3, 3, 0x1021, -1, 0, "Vendedor:"},
    {SheetKind::Text, 147.6, 85.5, 15.8, 4.3, 3, 0x1021, -1, 0, "Con.Pgt.:"},
    {SheetKind::Text, 102.7, 91.2, 17.8, 4.3, 3, 0x1021, -1, 0, "Frete:"},
    {SheetKind::Text, 102.7, 96.2, 17.8, 4.3, 3, 0x1021, -1, 0, "Redesp.:"},
    {SheetKind::Text, 102.7, 101.1, 17.8, 4.3, 3, 0x1021, -1, 0, "Tel.Red.:"},
    {SheetKind::Text, 11.3, 11.0, 91.0, 8.0, 4, 0x1021, -1, 0, "@EMPRESA"},
    {SheetKind::Line, 10.0, 44.4, 190.0, 0.0, 0, 0x21, -1, 0, ""},
    {SheetKind::Line, 10.0, 44.6, 190.0, 0.0, 0, 0x21, -1, 0, ""},
    {SheetKind::Text, 11.3, 45.6, 22.0, 4.3, 3, 0x1021, -1, 0, "Raz.Social:"},
    {SheetKind::Text, 33.5, 45.6, 156.0, 4.3, 5, 0x21, -1, 0, "@CLIENTE"},
    {SheetKind::Text, 11.3, 49.9, 22.0, 4.3, 3, 0x1021, -1, 0, "Nome Fant.:"},
    {SheetKind::Text, 11.3, 54.7, 22.0, 4.3, 3, 0x1021, -1, 0, "Endereço.:"},
    {SheetKind::Text, 33.5, 54.7, 68.0, 4.3, 5, 0x21, -1, 0, "@RUA"},
    {SheetKind::Text, 11.3, 59.3, 22.0, 4.3, 3, 0x1021, -1, 0, "Cidade:"},
    {SheetKind::Text, 33.5, 59.3, 68.0, 4.3, 5, 0x21, -1, 0, "@CIDADE"},
    {SheetKind::Text, 11.3, 64.0, 22.0, 4.3, 3, 0x1021, -1, 0, "Bairro:"},
    {SheetKind::Text, 11.3, 68.9, 22.0, 4.3, 3, 0x1021, -1, 0, "Email:"},
    {SheetKind::Text, 11.3, 73.7, 22.0, 4.3, 3, 0x1021, -1, 0, "Telefone:"},
    {SheetKind::Line, 10.0, 79.0, 190.0, 0.0, 0, 0x21, -1, 0, ""},
    {SheetKind::Text, 11.3, 80.5, 22.0, 4.3, 3, 0x1021, -1, 0, "Comprador:"},
    {SheetKind::Text, 11.3, 85.5, 19.5, 4.3, 3, 0x1021, -1, 0, "Ord.Compra:"},
    {SheetKind::Line, 10.0, 90.6, 190.0, 0.0, 0, 0x21, -1, 0, ""},
    {SheetKind::Text, 11.3, 90.9, 22.0, 4.3, 3, 0x1021, -1, 0, "Transp.:"},
    {SheetKind::Text, 11.3, 95.8, 22.0, 4.3, 3, 0x1021, -1, 0, "Cnpj:"},
    {SheetKind::Text, 11.3, 100.7, 22.0, 4.3, 3, 0x1021, -1, 0, "Tel.Tra:"},
    {SheetKind::Line, 10.0, 105.9, 190.0, 0.0, 0, 0x21, -1, 0, ""},
};

// The page header, from its top.
inline constexpr SheetItem kSheetPageHeader[] = {
    {SheetKind::Line, 10.0, 0.3, 190.0, 0.0, 0, 0x21, -1, 0, ""},
    {SheetKind::Text, 10.7, 0.9, 23.0, 5.0, 2, 0x1021, -1, 0, "Produtos"},
    {SheetKind::Text, 10.7, 7.8, 23.0, 5.0, 2, 0x1021, -1, 0, "Cor/Tamanho"},
    {SheetKind::Text, 10.7, 14.9, 23.0, 5.0, 2, 0x1021, -1, 0, "Descrição"},
    {SheetKind::Text, 34.2, 0.2, 4.0, 4.0, 2, 0x84, -1, 0, "A"},
    {SheetKind::Text, 38.7, 0.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, "P"},
    {SheetKind::Text, 48.8, 0.2, 10.0, 4.0, 5, 0x84, -1, 0, "M"},
    {SheetKind::Text, 59.1, 0.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, "G"},
    {SheetKind::Text, 69.1, 0.2, 10.0, 4.0, 5, 0x84, -1, 0, "GG"},
    {SheetKind::Text, 79.4, 0.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, ""},
    {SheetKind::Text, 99.5, 0.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, ""},
    {SheetKind::Text, 120.0, 0.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, ""},
    {SheetKind::Text, 34.2, 4.2, 4.0, 4.0, 2, 0x84, -1, 0, " "},
    {SheetKind::Text, 38.7, 4.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 48.8, 4.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 59.1, 4.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 69.1, 4.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 79.4, 4.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 89.4, 4.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 99.5, 4.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 109.9, 4.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 120.0, 4.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 130.1, 4.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 34.2, 8.2, 4.0, 4.0, 2, 0x84, -1, 0, " "},
    {SheetKind::Text, 38.7, 8.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 48.8, 8.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 59.1, 8.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 69.1, 8.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 79.4, 8.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 89.4, 8.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 99.5, 8.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 109.9, 8.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 120.0, 8.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 130.1, 8.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 34.2, 12.2, 4.0, 4.0, 2, 0x84, -1, 0, " "},
    {SheetKind::Text, 38.7, 12.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 48.8, 12.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 59.1, 12.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 69.1, 12.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 79.4, 12.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 89.4, 12.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 99.5, 12.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 109.9, 12.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 120.0, 12.2, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 130.1, 12.2, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 34.2, 16.1, 4.0, 4.0, 2, 0x84, -1, 0, " "},
    {SheetKind::Text, 38.7, 16.1, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 48.8, 16.1, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 59.1, 16.1, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 69.1, 16.1, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 79.4, 16.1, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 89.4, 16.1, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 99.5, 16.1, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 109.9, 16.1, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 120.0, 16.1, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 130.1, 16.1, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 34.2, 19.9, 4.0, 4.0, 2, 0x84, -1, 0, " "},
    {SheetKind::Text, 38.7, 19.9, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 48.8, 19.9, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 59.1, 19.9, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 69.1, 19.9, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 79.4, 19.9, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 89.4, 19.9, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 99.5, 19.9, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 109.9, 19.9, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Text, 120.0, 19.9, 10.0, 4.0, 5, 0x84, 0xdcdcdc, 0, " "},
    {SheetKind::Text, 130.1, 19.9, 10.0, 4.0, 5, 0x84, -1, 0, " "},
    {SheetKind::Line, 140.0, 0.0, 0.0, 25.0, 0, 0x21, -1, 0, ""},
    {SheetKind::Text, 141.2, 6.8, 61.0, 4.5, 5, 0x21, -1, 0, "Qtd.    V.br.  Ipi    St   Des       Vl.uni   Vl.Tot"},
    {SheetKind::Box, 10.0, 24.3, 190.0, 1.0, 0, 0x21, 0xc0c0c0, 0, ""},
};

// One item row, from its top.
inline constexpr SheetItem kSheetItemRow[] = {
    {SheetKind::Text, 10.7, 0.0, 22.0, 4.5, 2, 0x21, -1, 0, "@PRODUTO"},
    {SheetKind::Text, 34.4, 0.0, 4.0, 12.3, 1, 0x24, -1, 0, "@TIPO"},
    {SheetKind::Text, 38.7, 0.0, 10.0, 14.7, 5, 0x24, 0xdcdcdc, 0, "@T1"},
    {SheetKind::Text, 48.8, 0.0, 10.0, 14.7, 5, 0x24, -1, 0, "@T2"},
    {SheetKind::Text, 59.1, 0.0, 10.0, 14.7, 5, 0x24, 0xdcdcdc, 0, "@T3"},
    {SheetKind::Text, 69.1, 0.0, 10.0, 14.7, 5, 0x24, -1, 0, "@T4"},
    {SheetKind::Text, 79.4, 0.0, 10.0, 14.7, 5, 0x24, 0xdcdcdc, 0, "@T5"},
    {SheetKind::Text, 89.4, 0.0, 10.0, 14.7, 5, 0x24, -1, 0, "@T6"},
    {SheetKind::Text, 99.5, 0.0, 10.0, 14.7, 5, 0x24, 0xdcdcdc, 0, "@T7"},
    {SheetKind::Text, 109.9, 0.0, 10.0, 14.7, 5, 0x24, -1, 0, "@T8"},
    {SheetKind::Text, 120.0, 0.0, 10.0, 14.7, 5, 0x24, 0xdcdcdc, 0, "@T9"},
    {SheetKind::Text, 130.1, 0.0, 10.0, 14.7, 5, 0x24, -1, 0, "@T10"},
    {SheetKind::Line, 140.0, 0.0, 0.0, 14.7, 0, 0x21, -1, 0, ""},
    {SheetKind::Text, 140.4, 0.5, 7.0, 3.5, 6, 0x21, -1, 0, "@QTDTOTAL"},
    {SheetKind::Text, 146.8, 0.5, 11.0, 3.5, 6, 0x22, -1, 0, "@VALORDIGITADO"},
    {SheetKind::Text, 157.8, 0.5, 3.9, 3.5, 6, 0x24, -1, 0, "@IPIPER"},
    {SheetKind::Text, 161.7, 0.5, 5.7, 3.5, 6, 0x22, -1, 0, "@SUBTRI"},
    {SheetKind::Text, 167.4, 0.5, 8.0, 3.5, 6, 0x22, -1, 0, "@PERCDES"},
    {SheetKind::Text, 175.9, 0.5, 10.1, 3.5, 6, 0x22, -1, 0, "@PRECOUNITARIO"},
    {SheetKind::Text, 186.0, 0.5, 14.0, 3.5, 6, 0x22, -1, 0, "@PRECOTOTAL"},
    {SheetKind::Text, 10.7, 4.7, 22.0, 3.5, 6, 0x1021, -1, 0, "@COR"},
    {SheetKind::Text, 144.0, 6.0, 52.0, 3.5, 6, 0x1024, -1, 0, "@DES"},
    {SheetKind::Text, 10.7, 9.0, 22.0, 3.5, 6, 0x1021, -1, 0, "@DESCRICAO"},
    {SheetKind::Box, 10.0, 13.2, 190.0, 1.0, 0, 0x21, 0xc0c0c0, 0, ""},
};

// The totals under the last row, from their top.
inline constexpr SheetItem kSheetSummary[] = {
    {SheetKind::Text, 11.0, 4.0, 28.0, 5.0, 0, 0x21, -1, 0, "Cond.Pgto.:"},
    {SheetKind::Text, 11.0, 9.1, 28.0, 5.0, 0, 0x21, -1, 0, "Forma Pgto.:"},
    {SheetKind::Text, 11.0, 14.9, 28.0, 5.0, 0, 0x21, -1, 0, " "},
    {SheetKind::Text, 124.2, 4.2, 36.0, 5.5, 4, 0x21, -1, 0, "Tot.Itens:"},
    {SheetKind::Text, 160.1, 4.2, 33.0, 5.5, 2, 0x22, -1, 0, "@TOTQTD"},
    {SheetKind::Text, 124.2, 10.7, 36.0, 5.5, 4, 0x21, -1, 0, "Tot.Bruto:"},
    {SheetKind::Text, 160.1, 10.7, 33.0, 5.5, 2, 0x22, -1, 0, "@TOTBRUTO"},
    {SheetKind::Text, 124.2, 16.2, 36.0, 5.5, 4, 0x21, -1, 0, "Tot.Desc.:"},
    {SheetKind::Text, 124.2, 22.4, 36.0, 5.5, 4, 0x21, -1, 0, "Tot.Sem Imp.:"},
    {SheetKind::Text, 160.1, 22.4, 33.0, 5.5, 2, 0x22, -1, 0, "@TOTSEMIMP"},
    {SheetKind::Text, 124.2, 28.0, 36.0, 5.5, 4, 0x21, -1, 0, "Tot.de Ipi:"},
    {SheetKind::Text, 160.1, 28.0, 33.0, 5.5, 2, 0x22, -1, 0, "@TOTIPI"},
    {SheetKind::Text, 124.2, 34.2, 36.0, 5.5, 4, 0x21, -1, 0, "Tot.Sub.Trib.:"},
    {SheetKind::Text, 124.2, 39.7, 36.0, 5.5, 4, 0x21, -1, 0, "Tot. Pedido:"},
    {SheetKind::Text, 160.1, 39.7, 33.0, 5.5, 2, 0x22, -1, 0, "@TOTPED"},
};

// The page footer, from its top.
inline constexpr SheetItem kSheetPageFooter[] = {
    {SheetKind::Text, 10.0, 0.5, 93.0, 4.5, 7, 0x1021, -1, 2, "@IMPRESSO"},
    {SheetKind::Text, 111.0, 0.5, 93.0, 4.5, 7, 0x1022, -1, 2, "@PAGINA"},
};

} // namespace repquib::bench
