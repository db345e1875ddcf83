#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace repquib {

class TDMTab;

// The kinds of quick list the order window opens beside a field (TipCon; 0 = none).
enum class PickKind {
    None = 0,
    Referencia = 1,
    CondicaoPagamento = 2,
    Colecao = 3,
    Representada = 4,
    Vendedor = 5,
    Cor = 6,
    ReferenciaItem = 7,
    Transportadora = 8,
    TransportadoraRedespacho = 9,
    Frete = 10,
    FormaPagamento = 11,
};

// One row of a quick list: the text shown (and picked) and, for the lists of
// manufacturers, sales people and carriers, the code that goes into the field.
struct PickRow {
    QString text;
    QVariant code;
};

// The fixed lists of freight types and payment forms, in their order.
QStringList TFrete();
QStringList TForPag();

// The message shown when a list cannot be opened; empty for the kinds that have none.
QString pickFailureMessage(PickKind kind);

// The product whose price references the item list shows.
struct PickProduct {
    int codClasse = 0;
    int seqUsuario = 0;
};

// The rows of each quick list. Every value is bound; a list whose filter is not a
// whole number cannot be opened.
class PickLists {
public:
    explicit PickLists(TDMTab &dm) : m_dm(dm) {}

    // The rows of kinds 2, 3, 4, 5, 8, 9, 10 and 11, filtered by the manufacturer
    // code typed in the header where the kind needs one. No value when the list
    // cannot be opened (the caller shows pickFailureMessage); an empty list opens empty.
    std::optional<QList<PickRow>> rows(PickKind kind, const QString &codigoFornecedor);

    // MontaListaReferencias: rebuilds CONREF with the distinct price-table
    // references of the manufacturer (and of the product, for the item) and returns
    // them. No value when the price table cannot be read ("Índice PrePro.DB não encontrado").
    std::optional<QStringList> MontaListaReferencias(int codRep, const std::optional<PickProduct> &product = {});

private:
    TDMTab &m_dm;
};

// What taking a pick back (DevolveConsulta) does to the window.
struct PickReturn {
    QString field;      // the field written; empty when nothing is written
    QString value;      // its new text
    QString label;      // the label written beside it (carriers), empty when none
    QString labelText;
    QString focus;      // the field that takes the focus
};

// DevolveConsulta for the list of the given kind. `text` is the picked row's text
// (empty: nothing was picked), `code` the code of the row the list stands on.
// conPgt says which payment-condition field a kind 2 list serves (0 header, else final).
PickReturn DevolveConsulta(PickKind kind, int conPgt, const QString &text, const QVariant &code);

} // namespace repquib
