#pragma once

#include "data/query_model.h"
#include "registrations/field_keys.h"
#include "registrations/registration_widgets.h"
#include "ui/template/screen_template.h"

#include <QVariantMap>

#include <functional>
#include <optional>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace repquib {

class RegistrationStore;
class SharedQuery;

// One record field of a registration window: its control, its column and its keys.
struct CampoCadastro {
    enum class Kind { Edit, Memo, Choice };
    QString name;                 // the control's name ("Descricao")
    QString column;               // the table column ("DESCRICAO"); empty: not stored by the template
    QString label;
    QString hint;
    Kind kind = Kind::Edit;
    int maxLength = 0;            // 0: no limit; a text column's field takes the column's width
    LetterCase letterCase = LetterCase::Upper;
    QString inputMask;            // masked fields keep the mask's literal characters in their text
    TeclasCampo keys = TeclasCampo::EscVoltaEnterAvanca;
    bool recordsKey = false;      // the handler records its keys in Key2
    bool numeric = false;         // bound as Integer; an empty or unreadable value is 0
    bool colours = true;          // focus colours
    QString buttonName;           // an "F2" button beside the field
    QString nameLabel;            // a label under the field that names the row the field points at
    QStringList items;            // Choice: its entries; the column holds the chosen position
    bool enterBreaksLines = true; // Memo: Enter starts a new line; else it moves on
    bool afterSave = false;       // placed under "GRAVA", after it in the tab order
};

// A line-edit field stored in the column of its name in capitals; a text column gives
// the field its width, maxLength limits the other fields.
CampoCadastro campoEdicao(const char *name, const QString &label, int maxLength = 0,
                          LetterCase letters = LetterCase::Upper);
// A grid column: the field it shows and its title.
QueryModel::Column colunaGrade(const char *field, const QString &title);

// The values in which the registration windows differ; each window supplies its own.
struct CadastroParametros {
    TemplateParameters tela;      // title, registered name, minimise-all list, keyboard bar
    QString table;                // "REGIAO"
    SharedQuery TDMTab::*query = nullptr; // the table's query, shown by the grid
    QString codeLabel = QStringLiteral("Codigo");
    bool codeRecordsKey = false;  // the code field records Esc, and leaving it after Esc closes the window
    bool codeExitChecksEsc = true; // leaving the code field while Key2 holds Esc closes the window
    bool codeKeptOnEntry = false; // entering the code field empties the record but not the code
    bool codeEntryGoesLast = true; // the statement of the code field's entry ends on its last row
    std::vector<CampoCadastro> campos;

    // The grid.
    std::vector<QueryModel::Column> columns;
    std::vector<int> widthsAtActivation;
    QString deleteCaption = QStringLiteral("ELIMINA REGISTRO");
    QString deletedMessage = QStringLiteral("Registro Excluído");
    bool scrollButtons = false;   // the two scroll buttons beside the grid
    int scrollLimit = 16;         // rows a press of a scroll button moves
    bool gridSwipes = true;
    int lookupWindow = 0;         // the table's lookup, opened by "Consulta"
    bool lookupHidesGrid = false; // the grid is hidden while the lookup shows
    bool selectButton = true;     // "SELECIONA" under the grid
    bool gridClickPicks = false;  // a click on a row loads it
    bool gridEnterPicks = false;  // Enter in the grid loads its row
    bool gridRecordsKey = false;  // the grid's keys are recorded in Key2
    bool saveButtonEsc = true;    // Esc on "GRAVA" goes back to the last field
    bool focusGridAfterDelete = true; // else the code field
    bool emptyAfterDeleteReread = false; // a delete empties the record after the list is re-read

    // Statements (the code marker of the delete and update is bound).
    QStringList activationSql;    // opened at the first activation; empty: none
    QStringList codeEntrySql;     // reopened, on its last row, at each entry into the code field
    QStringList rereadSql;        // reopened after a save or a delete
};

// The registration window: an entry panel with the code, the record's fields and the
// save button, and a list panel with the table's grid and the buttons to pick or delete
// its current row. An empty code (shown as "INC") includes; a typed code loads the row
// for alteration. Every record field is read under its own guard (a stored ".." shows as an
// empty field) and written as "..", or 0 for a number, when it is left empty; a field left as
// the record was loaded writes what the row held (kept_value.h).
class CadastroPadrao : public TelaPadrao {
    Q_OBJECT
public:
    CadastroPadrao(TDMTab &dm, CadastroParametros parameters, QWidget *parent = nullptr);
    ~CadastroPadrao() override;

    // Fields of the template.
    int Cod = 0;
    int ErroGra = 0;
    QChar Key2;
    int TipoLeitura = 0;
    int NrLer = 0;

    // Components.
    QFrame *Tela2 = nullptr;
    QLineEdit *Codigo = nullptr;
    QPushButton *BitBtn2 = nullptr;       // "GRAVA"
    QTableView *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;  // "SELECIONA"
    QPushButton *SpeedButton12 = nullptr; // "ELIMINA REGISTRO"
    QPushButton *SpeedButton2 = nullptr;  // "Consulta"
    QToolButton *SpeedButton4 = nullptr;  // scroll up; null without scroll buttons
    QToolButton *SpeedButton3 = nullptr;  // scroll down
    QTimer *Timer1 = nullptr;

    const CadastroParametros &cadastro() const { return m_cadastro; }
    SharedQuery &query() const;
    RegistrationStore &store() const { return *m_store; }
    QueryModel &gridModel() const { return *m_model; }

    // A record field by its name: a line edit or a memo.
    QWidget *campo(const QString &name) const;
    QLineEdit *edit(const QString &name) const;
    QComboBox *choice(const QString &name) const;
    QPlainTextEdit *memo(const QString &name) const;
    QPushButton *button(const QString &name) const;
    QLabel *label(const QString &name) const;
    // A field's text as it is stored: a masked field keeps blanks for the unfilled places.
    QString texto(const QString &name) const;
    void setTexto(const QString &name, const QString &text);

    // Handlers.
    virtual void CodigoEnter();
    virtual void CodigoExit();
    void BitBtn2Click();
    void SpeedButton12Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void Timer1Timer();
    void RolaGradeSwipe(bool up);

    // Routines.
    void CarregaRegistro();
    void ConfereCampos();
    void IncluiRegistro();
    // False when the row of Cod is gone: nothing was written, and the user is told.
    bool AlteraRegistro();

    // The grid shows the query again, its current row selected.
    void showQuery();

protected:
    void pointB() override;
    void keyboardShown(bool shown) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Window differences.
    // Entering the code field, after the record was emptied.
    virtual void codigoEntered() {}
    // The current row was shown in the record fields.
    virtual void registroCarregado() {}
    // Extra checks and defaults before a save; false stops it (ErroGra := 1).
    virtual bool confereExtras() { return true; }
    // Values of columns that are not template fields.
    virtual QVariantMap valoresExtras() const { return {}; }
    // Empties what the window adds to the record.
    virtual void limpaExtras() {}
    // The record fields are loaded from a row; false: the row's code could not be read.
    virtual bool carregaLinha();
    // Moves to the row of Cod in the query; false when there is none.
    virtual bool localizaCodigo();
    // The first record field, focused after a pick.
    virtual QWidget *primeiroCampo() const;

    // The entry panel's layout, for controls a window adds below its fields.
    QGridLayout *entryLayout() const { return m_entry; }
    int nextEntryRow() { return m_entryRow++; }
    void addEntryRow(const QString &labelText, QWidget *field, QWidget *beside = nullptr);
    // Gives the label column a width and each label the height its wrapped text needs.
    void keepLabelsWhole(int labelWidth);
    // Moves fields, each after its label, into the row of another field, so that a form of many
    // short fields fits the screen; the keyboard goes through them in the order they were built.
    // A field of a few characters keeps the width they need.
    void placeBeside(const QString &first, const QStringList &others);
    // A check box under "GRAVA", after it in the tab order.
    QCheckBox *caixaAposGrava(const QString &name, const QString &text);

    // Runs a database step; an error goes to the error report and false is returned.
    bool guarded(const std::function<void()> &step);
    // Shows a notice in the message window.
    void aviso(const QString &text);
    // Puts the focus back on a field after a failed check, without its enter step.
    void voltaPara(QWidget *field);
    // Entering and leaving a record field (the code field has its own handlers).
    virtual void campoEntered(QWidget * /*field*/) {}
    virtual void campoLeft(QWidget * /*field*/) {}
    // Takes the query's current row as SELECIONA does; failures are dropped (false).
    bool selecionaAtual(QWidget *focusAfter);
    // The lookup left no row to take.
    virtual void consultaSemEscolha() {}
    void focoCodigo();
    void limpaCampos(bool code);
    // The record's column values as the fields show them.
    QVariantMap valores() const;

private:
    void buildLayout();
    void buildEntryPanel();
    void buildListPanel();
    void buildField(const CampoCadastro &campo);

    CadastroParametros m_cadastro;
    std::unique_ptr<RegistrationStore> m_store;
    QueryModel *m_model = nullptr;
    QGridLayout *m_entry = nullptr;
    int m_entryRow = 0;
    std::vector<QWidget *> m_fields;
    QWidget *m_lastBeforeSave = nullptr; // Esc on "GRAVA" goes back to it
    bool m_syncing = false;
    QWidget *m_returning = nullptr; // the focus goes back to it: its enter step does not run
};

// The text of a number field: a whole number or nothing.
std::optional<int> codeOf(const QString &text);

// The report of an update that found no row to change.
QString noRowChangedMessage(int code);
// The report of a delete that found no row to remove.
QString noRowRemovedMessage(int code);

// The minimise-all list of the registration windows.
QStringList registrationMinimiseList();

// The screen template as the registration windows have it.
TemplateParameters registrationScreen(const QString &title, const QString &registeredName);

} // namespace repquib
