#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <exception>

namespace repquib {

class TDMTab;
class TextPrinter;

// What the plain-text printout of an order shows. Null numbers arrive as 0 and null
// texts as empty.
struct PlainTextItem {
    QString DESCRICAO;
    double QTDTOTAL = 0;
    double ValorDigitado = 0; // unit price as typed
    double VALDES = 0;        // discount of one unit
    double PRECOUNITARIO = 0; // net unit price: the line total is the quantity times it
    // What prints on a line of its own under an item a load carried other pieces of than its
    // sizes ordered, "CARREGADO 8 DE 10" (orders/loaded_items.h); empty for any other item.
    QString loadedMark;
};

struct PlainTextOrder {
    qint64 PEDIDO = 0;
    QDate DATAPEDIDO;
    QString CONDICAOPAGAMENTO;
    double VALORPEDIDO = 0;
    // What comes off the lines before the total, as the order's figures take it (0: nothing):
    // the order's cascade (its percentages as in DESMUL) and its discount in value.
    QString DESMUL;
    double cascade = 0;
    double valueDiscount = 0;
    // The client.
    qint64 CODIGO = 0;
    QString NOMEFAN;
    QString RUA;
    QString NUMERO;
    QString BAIRRO;
    QString TELEFONE;
    QList<PlainTextItem> items;
    int lineDecimals = 2; // the decimals line totals count and print with (the manufacturer's choice)
    QString ObsPed; // the remark memo; its first two lines print
};

// The printout's lines, without line ends: pages of 34 lines made by counting only,
// up to 23 item lines on the first page and 27 on the others (an item with its load's mark
// takes two, both on one page, which then ends as a full page of items does), the closing
// block with the remarks and the total on the last item's page when it fits, else on a page
// of its own. Texts as the printer's code page prints them (composed, one "?" for each
// character it lacks, a blank for each control character), counted so in their columns. Numbers and dates in the locale's
// separators and short date format. Each line
// total is its quantity times its unit price by the rule of the order's figures
// (orders/order_figures.h), and the order's cascade and discount in value print under them
// when the order has them, so that the lines less those add up to the total printed under them;
// quantities and prices print with the decimals they are used with. A number too wide
// for its column takes the blanks on its left but one, or, where the description stops it,
// those before its right neighbour but one. When an item line cannot hold its four numbers
// even so, the fewest numbers give way, the discount first, then the price (when wider than its
// column), then the quantity (the same), each printing as "*" across its column or as one "*",
// so that the line total always prints and every other number that fits once they have given
// way prints whole; the order total wider than its column and its blanks prints as "*".
QStringList plainTextLines(const PlainTextOrder &order, const QLocale &locale = QLocale());

// Reads the order on which QCapPed stands (its client's code as the order names it, whether or
// not the client is still registered): its client into QCli and its items into
// QImpPed (both left open on them), its total as the order window shows it; a text stored
// as the mark of an empty one, and such a remark, read as empty. Throws DbError.
PlainTextOrder readPlainTextOrder(TDMTab &dm, const QString &obsPed);

// After a failed print job: closes what was written and shows the failure in the error
// dialog, "Erro! Impressora não configurada na porta LPT1!" with its cause for the
// printer, any other failure its own message.
void mostraFalhaDeImpressao(TextPrinter &printer, const std::exception &error);

// The button "Imp.Matricial": points QCapPed at the order, reads it and prints its
// lines on the printer. A printer failure shows "Erro! Impressora não configurada na
// porta LPT1!" with its cause, any other failure its own message, in the error dialog.
// True when everything was printed.
bool ImprimeMatricial(TDMTab &dm, int pedido, const QString &obsPed, TextPrinter &printer);

// Registers the catalog operation "ImprimeMatricial" (inputs "Pedido", "ObsPed"),
// printing on the configured text printer.
void registerPlainTextPrintoutOperation();

} // namespace repquib
