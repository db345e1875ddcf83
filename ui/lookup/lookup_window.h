#pragma once

#include "ui/lookup/lookup_parameters.h"
#include "ui/lookup/lookup_source.h"
#include "ui/template/screen_template.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace repquib {

class GridTitles;
class LookupGridModel;
class SharedQuery;

// The lookup template: a search-and-pick window over one result query of the data
// module. The user narrows the grid by typing, or picks in the list view, and every
// way of closing leaves the result query on the row that is current: that row is the
// pick. There is no cancel.
//
// The template's controls are reached by their role; their object names are the
// window's component names (the grid "DBGridReg", the select button "SpeedButton1").
class ConsultaPadrao : public TelaPadrao {
    Q_OBJECT
public:
    ConsultaPadrao(TDMTab &dm, ConsultaParametros parameters, std::unique_ptr<LookupSource> source,
                   QWidget *parent = nullptr);
    ~ConsultaPadrao() override;

    // Fields of the template.
    int Tipo = 0;             // the search column
    QString CampoT;           // field of the last clicked column title
    std::vector<int> V;       // the code behind each list entry
    int NrLer = 0;            // rows moved by the running button scroll
    int TipoLeitura = 0;      // its direction: 1 forward, 2 back

    // Components.
    QLineEdit *Edit1 = nullptr;       // the search text (hidden)
    QLabel *Label3 = nullptr;         // shows the search text above the grid
    QTableView *Grade = nullptr;
    QListWidget *Lista = nullptr;     // null without a list view
    QToolButton *RolaAcima = nullptr;
    QToolButton *RolaAbaixo = nullptr;
    QPushButton *MudaConsulta = nullptr; // "Muda consuta"; null without a list view
    QPushButton *Seleciona = nullptr;    // "SELECIONA"
    QTimer *Timer1 = nullptr;

    const ConsultaParametros &consulta() const { return m_consulta; }
    LookupSource &source() const { return *m_source; }
    SharedQuery &resultQuery() const;
    const GridTitles &titles() const;
    LookupGridModel &gridModel() const { return *m_model; }

    // A key typed in the grid; false when the grid is to handle it (arrows...).
    bool GradeKeyPress(int key, const QString &text);
    // Runs the search for the whole text, or brings back the whole list when it is empty.
    void AtualizaConsulta(const QString &text);
    void DBGridTitleClick(int column);
    void MudaConsultaClick();
    void LBClick();
    void LBDblClick();
    void SelecionaClick();
    // The scroll buttons: 1 forward (lower button), 2 back (upper button).
    void RolagemBotoes(int tipoLeitura);
    void Timer1Timer();
    // A vertical swipe on the grid: up moves forward.
    virtual void RolaGradeSwipe(bool up);
    void fecha(CloseStyle style);

protected:
    void pointB() override;
    void keyboardShown(bool shown) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    // The title reset run when the search text empties.
    virtual void AtualizaTitulosGrade();
    // The reset found no column to mark (the class lookup then reloads its list).
    virtual void titlesResetWithoutMark() {}
    // Rows a press of a scroll button moves.
    virtual int scrollLimit() const { return m_consulta.scrollSteps; }
    virtual void scrollButtonClicked(int tipoLeitura) { RolagemBotoes(tipoLeitura); }
    // The current row of the result query may have changed.
    virtual void currentRowChanged() {}
    // The grid shows the result query again: reload after the query was reopened or
    // filtered; otherwise only the current row follows the query.
    void showCurrentRow(bool reload);
    // A flat button of the bottom bar, as "SELECIONA".
    static QPushButton *footerButton(QWidget *parent, const QString &name, const QString &text);
    // Gives a title its caption in red.
    void markColumn(int column, const QString &caption);
    // Runs a search step: a database error is swallowed or shown, as the search guard
    // says; the grid then shows the query as it is.
    void guarded(const std::function<void()> &step);

private:
    void buildContent();
    void connectHandlers();
    void PreencheLista(const ListEntries &entries);
    void Edit1Change(const QString &text);
    bool listKeyPress(int key);
    void restoreScrollBars();

    ConsultaParametros m_consulta;
    std::unique_ptr<LookupSource> m_source;
    LookupGridModel *m_model = nullptr;
    bool m_syncing = false;
    bool m_listMouseDown = false;
};

// Shows a lookup modally and frees it once it has closed. The caller then reads the
// pick from the current row of the lookup's result query, inside its own guard: a
// closed or empty query has no current row.
void AbreConsulta(ConsultaPadrao *window);

} // namespace repquib
