#pragma once

#include "registrations/postal_code_search.h"

#include <QFrame>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class QueryModel;
class TDMTab;

// The postal-code search panel: the state box, the postal-code and street fields that
// search as they change, the result list and the buttons to transfer the chosen
// address or close the panel. It floats over its window's entry panel.
class TelaCep : public QFrame {
    Q_OBJECT
public:
    TelaCep(TDMTab &dm, QWidget *parent);
    ~TelaCep() override;

    QComboBox *UFQuib = nullptr;
    QLineEdit *EditCep = nullptr;
    QLineEdit *EditLogradouro = nullptr;
    QTableView *DBGridCep = nullptr;
    QPushButton *SpeedButton19 = nullptr; // "TRANSFERE"
    QPushButton *SpeedButton23 = nullptr; // "FECHA"

    PostalCodeSearch &search() { return m_search; }

    // Shows the panel over a widget with the company's state chosen; the postal-code
    // field takes the focus. The search fields keep their texts.
    void abre(QWidget *over);
    void EditCepChange();
    void EditLogradouroChange();
    // Hands the chosen address to the window; nothing when the list has no row.
    void transfere(bool byEnter);
    void fecha();
    // The list shows QCEP again.
    void showQuery();

Q_SIGNALS:
    // byEnter: chosen with Enter in the list (the window then moves on from the street).
    void transferir(const repquib::PostalAddress &address, bool byEnter);
    void fechado();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pesquisa(const QString &column, const QString &text);

    TDMTab &m_dm;
    PostalCodeSearch m_search;
    QueryModel *m_model = nullptr;
};

} // namespace repquib
