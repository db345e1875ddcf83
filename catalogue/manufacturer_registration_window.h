#pragma once

#include "catalogue/manufacturer_code_field.h"
#include "ui/template/screen_template.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class QueryModel;
class RegistrationStore;
class SharedQuery;

// What the registrations of a manufacturer's names (collections, colours) differ in.
struct CadastroDaRepresentadaParametros {
    TemplateParameters tela;
    int janela = 0;                 // the window's number (its manufacturer field's variant)
    QString table;                  // "LINHA"
    SharedQuery TDMTab::*query = nullptr;
    QString repColumn;              // "REPRESENTADA"
    QString descricaoLabel;
    QString duplicado;              // a new name the manufacturer already has
    int lookupWindow = 0;           // "Consulta"
    QString selectCaption = QStringLiteral("SELECIONA");
    QString deleteCaption = QStringLiteral("ELIMINA REGISTRO");
    QString repTitle;               // the grid's title of the manufacturer column
};

// A registration of names that belong to one manufacturer, or to all with
// manufacturer 0: the manufacturer code field first, then the name; the code is
// made on saving (one numbering for the whole table), and a row is picked from the
// list or the table's lookup to be changed.
class CadastroDaRepresentada : public TelaPadrao {
    Q_OBJECT
public:
    CadastroDaRepresentada(TDMTab &dm, CadastroDaRepresentadaParametros parameters, QWidget *parent = nullptr);
    ~CadastroDaRepresentada() override;

    int Cod = 0;     // 0: a new row
    int RepT = 0;    // the manufacturer code at its last check
    QChar Key2;

    QLineEdit *Representada = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *Descricao = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton12 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

    SharedQuery &query() const;
    BuscaRepresentada &busca() const { return *m_busca; }

    void BitBtn2Click();
    // Loads the list's current row; false when there is none.
    bool Carrega();
    void SpeedButton12Click();
    void SpeedButton2Click();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void lista(int rep, bool ordered);
    void mostraGrade();
    void DescricaoExit();
    int rep() const;

    CadastroDaRepresentadaParametros m_parameters;
    std::unique_ptr<RegistrationStore> m_store;
    BuscaRepresentada *m_busca = nullptr;
    QueryModel *m_model = nullptr;
    bool m_syncing = false;
    bool m_returning = false;
};

} // namespace repquib
