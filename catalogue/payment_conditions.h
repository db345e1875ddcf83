#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

class TDMTab;

// One payment condition of a manufacturer (CONPGT).
struct CondicaoPagamento {
    QString descricao;
    QString prazoMedio;
    QVariant perApl = 0.0; // percent; a condition passed unchanged keeps what it held, a null too
    QString tipo; // "(+)" or "(-)"
};

// The payment conditions of the manufacturers through the shared query QConPgt.
// Writes run in one transaction each and throw DbError when they fail.
class CondicoesPagamento {
public:
    explicit CondicoesPagamento(TDMTab &dm);

    // QConPgt on the conditions of every manufacturer.
    void abreTodas();
    // QConPgt on one manufacturer's conditions; ordered by number and on the last
    // row when ordenada is set, else in the database's order.
    void abreDaRepresentada(int rep, bool ordenada);
    // Moves QConPgt to the manufacturer's condition of that exact name.
    bool localizaPorNome(int rep, const QString &descricao);

    // Stores a new condition under the manufacturer's next number (1 for its first)
    // and returns that number.
    int inclui(int rep, const CondicaoPagamento &condicao);
    // Rewrites a condition; false when it is gone.
    bool altera(int rep, int codigo, const CondicaoPagamento &condicao);
    // Deletes one condition of one manufacturer; false when it was gone.
    bool elimina(int rep, int codigo);

    static constexpr int kInsertAttempts = 5;

private:
    int proximoCodigo(int rep);
    TDMTab &m_dm;
};

} // namespace repquib
