#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class FbConnection;

// A stock lot (LOTE): a quantity of one product under a lot number of a supplier,
// with its expiry date.
struct Lote {
    int id = 0;
    int codigoFornecedor = 0;
    QString lote;
    QDate dataVencimento;
    double estoque = 0;
    QString codPro;      // the product's factory code
    QString notaFiscal;  // the stock entry that made the row, or free text
};

// Whether the lots of a supplier serve the orders of every manufacturer: those of no
// supplier (0, "all" in the lot window) and the agency's own (1, the supplier of imported
// lots). The lots of any other supplier serve that manufacturer's orders alone, whatever
// the manufacturers registered.
inline bool serveTodasRepresentadas(int codigoFornecedor)
{
    return codigoFornecedor == 0 || codigoFornecedor == 1;
}

// Reads and writes of the lots on the main database, inside the transaction the caller
// holds there. Every value is bound; "first" means the lowest ID. Throws DbError.
class Lotes {
public:
    explicit Lotes(FbConnection &main) : m_main(main) {}

    // The supplier's lot of that number and product.
    std::optional<Lote> doProduto(int codigoFornecedor, const QString &lote, const QString &codPro);
    // The lots with stock (ESTOQUE above 0) of every supplier and product, earliest
    // expiry first: lots without a date first, equal dates by ID.
    std::vector<Lote> comEstoque();

    // Inserts the lot under the next ID; returns the ID.
    int inclui(const Lote &lote);
    // Sets the quantity of one lot.
    void alteraEstoque(int id, double estoque);
    // Adds to the quantity of one lot (a negative delta takes out).
    void somaEstoque(int id, double delta);
    // Writes every column of the lot with its ID.
    void altera(const Lote &lote);
    void elimina(int id);

private:
    std::optional<Lote> first(const QString &condition, const QVariantList &values);

    FbConnection &m_main;
};

} // namespace repquib
