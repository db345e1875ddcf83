#pragma once

#include "data/shared_query.h"
#include "registrations/percentage_tables.h"
#include "ui/template/screen_template.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class QueryModel;

// The percentage windows (commission by manufacturer and sales person, by manufacturer,
// sales person and client, and tax substitution by manufacturer and client): the key
// codes with the names they point at, the percentage and the release flag, and the
// stored rows of the manufacturer in the panel beside them. The list runs on a query of
// the window's own, so no filter is left on the shared queries other windows read.
class TabelaPercentualJanela : public TelaPadrao {
    Q_OBJECT
public:
    struct Parametros {
        QString title;
        QString registeredName;
        const TabelaPercentualDef *def = nullptr;
    };
    TabelaPercentualJanela(TDMTab &dm, const Parametros &parameters, QWidget *parent = nullptr);
    ~TabelaPercentualJanela() override;

    TabelaPercentual &tabela() { return m_tabela; }
    SharedQuery &lista() { return m_lista; }

    int CodRep = 0;
    int CodVen = 0;
    int CodCli = 0;
    int ErroGra = 0;
    QChar Key2;

    QLineEdit *Rep = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *Ven = nullptr; // null without a sales person in the key
    QLabel *LV = nullptr;
    QLineEdit *Cli = nullptr; // null without a client in the key
    QLabel *LC = nullptr;
    QLineEdit *Per = nullptr;
    QPushButton *BitBtn2 = nullptr;   // "GRAVA"
    QCheckBox *ConCom = nullptr;      // null without the release flag
    QTableView *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;  // "SELECIONA"
    QPushButton *SpeedButton12 = nullptr; // "ELIMINA REGISTRO"

    // Field steps; each returns false when it sends the focus back.
    bool RepExit();
    bool VenExit();
    bool CliExit();
    bool PerExit();
    // "GRAVA": false when nothing was saved.
    bool BitBtn2Click();
    void CarregaPercentual();
    void SpeedButton1Click();
    void SpeedButton12Click();
    // The F2 lookups of the three code fields.
    void consulta(QLineEdit *field);

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    QLineEdit *codeField(const char *name, const QString &caption, QLabel *&nameLabel, QWidget *back);
    void LimpaCampos();
    void reloadList();
    // Looks a code up and shows its name; false (with the notice) when it does not exist.
    bool mostraNome(QLineEdit *field, QLabel *nameLabel, const QString &notice);
    void voltaPara(QWidget *field);

    TabelaPercentual m_tabela;
    SharedQuery m_lista;
    QueryModel *m_model = nullptr;
    bool m_returning = false;
};

// Commission by manufacturer x sales person (VENREPCOM).
class TRepForDet064 : public TabelaPercentualJanela {
    Q_OBJECT
public:
    explicit TRepForDet064(TDMTab &dm, QWidget *parent = nullptr);
};

// Commission by manufacturer x sales person x client (VENREPCLI).
class TRepForDet080 : public TabelaPercentualJanela {
    Q_OBJECT
public:
    explicit TRepForDet080(TDMTab &dm, QWidget *parent = nullptr);
};

// Tax substitution by manufacturer x client (SUBTRIEMPCLI).
class TRepForDet084 : public TabelaPercentualJanela {
    Q_OBJECT
public:
    explicit TRepForDet084(TDMTab &dm, QWidget *parent = nullptr);
};

} // namespace repquib
