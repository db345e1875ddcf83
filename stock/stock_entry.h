#pragma once

#include "stock/product_stock.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// The header of a supplier's invoice entered into stock (MOVESTECAB).
struct StockEntryHeader {
    int id = 0;
    QString notaFiscal;
    QDate dataMovimento;
    int codigoFornecedor = 0;
    int efetivado = 0; // 0 open, 1 effectuated
};

// One line of an invoice (MOVESTE). The supplier is the invoice's, also the product's
// manufacturer (produto.codLinha).
struct StockEntryLine {
    int id = 0;
    ProductKey produto;
    double quantidade = 0;
    QString notaFiscal;
    QString lote;
    double precoVenda = 0;
    double precoMinimo = 0;
    double precoCompra = 0;
};

// A supplier's invoice entered into stock and its states: none, open (EFETIVADO 0)
// and effectuated (1). Saving and deleting lines change lots and lines only, and only
// while the invoice is open; effectuating adds its quantities to the products' stock
// and copies the line prices into them; reopening takes the quantities out again (the
// products keep the new prices); deleting removes lines, lots and header, and for an
// effectuated invoice also its quantities from the products and the lot control.
//
// Each operation is one transaction on the main database and one on the master-data
// database, committed together: all of it lands or none. The state is read and
// changed inside them, so an invoice cannot be counted into the stock twice.
class StockEntry {
public:
    enum class Resultado {
        Feito,
        NotaEfetivada,   // refused: the invoice is effectuated
        NotaAberta,      // nothing to reopen: the invoice is open
        NotaInexistente, // no header for the supplier and number
        LinhaInexistente,
        DataDoLote,      // refused: a new lot needs its expiry date
        LoteSemSaldo,    // refused: the lot no longer holds what a line to delete gave it
    };

    explicit StockEntry(TDMTab &dm) : m_dm(dm) {}

    // The header of the supplier's invoice (the first, should there be two).
    std::optional<StockEntryHeader> cabecalho(int codigoFornecedor, const QString &notaFiscal);
    std::optional<StockEntryHeader> cabecalho(int id);
    // A new open header under the next number.
    StockEntryHeader criaCabecalho(int codigoFornecedor, const QString &notaFiscal, const QDate &dataMovimento);
    // The lines of the supplier's invoice, in ID order.
    std::vector<StockEntryLine> linhas(int codigoFornecedor, const QString &notaFiscal);

    // Saves a line of an open invoice; none is saved without its header (NotaInexistente).
    // Its quantity goes into the supplier's lot of that number and product: a further
    // delivery adds to the lot, a new lot is made with the expiry date given. A lot number
    // the supplier uses for another product is another lot.
    Resultado GravaItemNota(const StockEntryLine &linha, const QDate &dataVencimento);
    // Deletes a line of an open invoice and takes its quantity back out of its lot; a lot
    // the invoice made goes when that leaves it empty and no other line delivers into it.
    // Refused (LoteSemSaldo) when loads or the lot maintenance left the lot less than the
    // line gave it: a lot never goes below 0.
    Resultado EliminaItemNota(int idLinha);
    Resultado Efetiva(int codigoFornecedor, const QString &notaFiscal);
    Resultado Reabre(int idCabecalho);
    // Deletes an invoice with its lines, as EliminaItemNota each (LoteSemSaldo likewise).
    Resultado EliminaNota(int idCabecalho);

    // The notices of the refusals.
    static QString mensagem(Resultado resultado);
    // The notice of the last operation's refusal: for LoteSemSaldo it names the lot, what it
    // holds, the line's quantity and the effectuated loads that took from it.
    QString aviso(Resultado resultado) const;

private:
    // Locks the open header against a concurrent change of its state; false when the
    // header is effectuated.
    bool travaAberta(int idCabecalho);
    std::optional<StockEntryHeader> cabecalhoOnde(const QString &condition, const QVariantList &values);
    // Takes a line's quantity out of the lot control of its supplier, lot and product.
    void BaixaControleLote(const StockEntryLine &linha);
    // Takes a deleted line's quantity back out of its lot; false, with the reason in
    // m_loteSemSaldo, when the lot holds less than that.
    bool devolveDoLote(const StockEntryLine &linha, const QString &recusado);

    TDMTab &m_dm;
    QString m_loteSemSaldo;
};

} // namespace repquib
