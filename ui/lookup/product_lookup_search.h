#pragma once

#include "ui/lookup/lookup_source.h"

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// The product lookup over QPro: the whole catalogue is loaded once; typing, the class
// filter, the collection filter and the manufacturer narrow it by conditions checked
// on the loaded rows.
class ProductLookupSearch : public LookupSource {
public:
    explicit ProductLookupSearch(TDMTab &dm);

    SharedQuery &query() const override;

    // Caller fields, read at activation.
    int CodLinhaS = 0;    // product to stand on (COD_LINHA, COD_CLASSE, SEQ_USUARIO); 0: none
    int CodClasseS = 0;
    int SeqUsuarioS = 0;
    int NumLer = 0;       // rows moved forward before standing on that product
    QString FilProTra;    // factory code searched at start
    QString FilColTra;    // collection filtered at start; then the collection filter in force
    int FilClaTra = 0;    // class filtered at start; then the class filter in force
    int FilRepTra = 0;    // manufacturer whose products are listed; 0: all

    // The filters in force.
    int FilCla = 0;       // class code; 0: none
    QString FilCol;       // collection (PRODUTO.LINHA); empty: none
    int FilRep = 0;       // manufacturer (PRODUTO.COD_LINHA); 0: none
    QString CodigoT;      // the text of the last search

    ListEntries activate() override;
    // The products whose value in the column of tipo (0 factory code, 1 description,
    // 5 collection, 6 bar code) contains the text, within the filters in force. An empty
    // text drops the typed condition and puts the remembered collection back in force.
    void search(const QString &text, int tipo) override;

    // Class and collection filters; each drops the typed condition.
    void AplicaFiltroClasse(int classe);
    void AplicaFiltroColecao(const QString &colecao);
    // The "Desfaz" buttons: the filter goes, the typed condition too.
    void DesfazClasse();
    void DesfazColecao();

    // The searched field of tipo, empty when tipo searches nothing.
    static QString searchField(int tipo);

private:
    struct Typed {
        QString field;
        QString text;
    };
    void applyFilter();
    void standOnStartProduct();

    TDMTab &m_dm;
    std::optional<Typed> m_typed;
};

} // namespace repquib
