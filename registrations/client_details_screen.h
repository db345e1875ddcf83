#pragma once

#include "registrations/client_details.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace Ui {
class ClientScreen3;
} // namespace Ui

namespace repquib {

class DateFieldCalendar;
class QueryModel;
class TDMTab;

// The third screen of the client window: the client's banks, commercial references
// and partners (each a grid with entry fields to include, alter and delete rows) and
// its commercial file and electronic-invoice settings. The registers work on the
// client the window has loaded, and stay disabled while it has none.
class ClientDetailsScreen : public QObject {
    Q_OBJECT
public:
    ClientDetailsScreen(TDMTab &dm, ::Ui::ClientScreen3 &ui, QWidget *screen, QChar *key2);
    ~ClientDetailsScreen() override;

    // The client whose registers are shown; 0 empties and disables them.
    void setClient(int code);
    int client() const { return m_client; }

    // Loads the five registers of the client.
    void CarregaDetalhes();

    // The first field of the tab on top.
    QWidget *primeiroCampo() const;

    // The sequence under alteration of a list (0: the next save includes).
    int seq(ClientDetails::Lista list) const;
    int CodCom = 0;
    // Esc in the first bank field: back to the second screen.
    std::function<void()> voltaTela2;
    int CodNotFis = 0;

    // Handlers of the list registers.
    void escolheLinha(ClientDetails::Lista list);
    void gravaLinha(ClientDetails::Lista list);
    void cancelaAlteracao(ClientDetails::Lista list);
    void eliminaLinha(ClientDetails::Lista list);
    // The commercial file and the electronic-invoice settings.
    void GavaComClick();
    void DelComClick();
    void BitBtn2Click();
    void SpeedButton1Click();
    void SpeedButton9Click();

    // Leaving a field of the screen: the amounts are shown formatted and the
    // partner's CPF is checked. False sends the focus back.
    bool campoDeixado(QWidget *field);
    void campoEntrado(QWidget *field);

private:
    struct Lista {
        ClientDetails::Lista kind;
        QTableView *grid;
        QueryModel *model;
        std::vector<std::pair<QLineEdit *, QString>> fields; // field, column
        QPushButton *save, *cancel, *remove;
        int seq = 0;
    };
    Lista &lista(ClientDetails::Lista list);
    const Lista &lista(ClientDetails::Lista list) const;
    void installKeys(QChar *key2);
    void recarregaLista(Lista &l);
    void limpaLista(Lista &l);
    void mostraAlteracao(Lista &l, bool shown);
    void carregaComplemento();
    void carregaNotaFiscal();
    void limpaComplemento();
    QVariantMap valoresComplemento() const;
    // The fields of the financial record with their columns.
    std::vector<std::pair<QLineEdit *, const char *>> complementAmounts() const;
    std::vector<std::pair<QLineEdit *, const char *>> complementTexts() const;

    TDMTab &m_dm;
    ::Ui::ClientScreen3 &m_ui;
    QWidget *m_screen;
    ClientDetails m_details;
    std::vector<Lista> m_listas;
    DateFieldCalendar *m_nascimento = nullptr;
    int m_client = 0;
};

// The text of a masked field as stored: blanks for its unfilled places.
QString maskedText(const QLineEdit *field);

} // namespace repquib
