#pragma once

#include "ui/template/screen_template.h"

#include <memory>

class QLabel;
class QTableView;

namespace repquib {

class ClientLookupSearch;
class ClientSegmentsPanel;
class QueryModel;

// Attaches clients to segments: the client list on the left (typing searches the
// column whose title was clicked), the segments and the chosen client's segments on
// the right with the buttons that attach and detach them.
class TRepForDet076 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet076(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet076() override;

    QTableView *DBGridCli = nullptr;
    QLabel *Label3 = nullptr;       // the search text
    ClientSegmentsPanel *Segmentos = nullptr;
    int Tipo = 1;                   // the search column: 0 code, 1 name, 2 city, 6 trade name
    QString Pesquisa;               // what was typed

    // Shows the segments of the client the list stands on.
    void MostraSegmentosCliente();
    // A typed key in the client list; false when the key is not a search key.
    bool teclaPesquisa(const QString &text, int key);
    void tituloClicado(int column);

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pesquisa();
    void mostraLista();

    std::unique_ptr<ClientLookupSearch> m_search;
    QueryModel *m_model = nullptr;
};

extern TRepForDet076 *RepForDet076;

} // namespace repquib
