/*
 * Runs the screen on which a manufacturer's size grids are typed, listed, altered and deleted.
 * Through its callbacks the manufacturer search has entrada blank the form and atualiza list the
 * grids and ready the next number. A save then goes by Cond: it inserts a grid under Seq or
 * rewrites the one picked from the list. The list, the number lookup and the writes all use the
 * one shared query QRepTam, so the list has to be reopened after either of the others.
 */
#include "catalogue/size_grid_registration_030.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/manufacturer_code_field.h"
#include "catalogue/size_grids.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/message_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

TRepForDet030 *RepForDet030 = nullptr;

namespace {

// SEQ takes index 0, so title Ti stands at index i and the loop over the headings can use the
// title's number directly. T3 is columns[3] and is headed Tam3.
std::vector<QueryModel::Column> colunas030()
{
    QStringList fields{QStringLiteral("SEQ")};
    for (int i = 1; i <= GradesTamanho::kTitulos; ++i)
        fields << QStringLiteral("T%1").arg(i);
    std::vector<QueryModel::Column> columns = colunasDe(fields);
    columns[0].foreground = Qt::red;
    for (int i = 1; i <= GradesTamanho::kTitulos; ++i)
        columns[static_cast<std::size_t>(i)].title = QStringLiteral("Tam%1").arg(i);
    return columns;
}

} // namespace

TRepForDet030::TRepForDet030(TDMTab &dm, QWidget *parent)
    : TelaComLista(dm,
                   telaCatalogo(QStringLiteral("Cadastro de tamanhos - 030"), QStringLiteral("RepForDet030")),
                   parent),
      m_store(std::make_unique<GradesTamanho>(dm))
{
    RepForDet030 = this;
    auto *grid = new QGridLayout(Tela1);
    CodigoRep = new QLineEdit(Tela1);
    CodigoRep->setObjectName(QStringLiteral("CodigoRep"));
    CodigoRep->setMaximumWidth(120);
    SpeedButton3 = botaoF2(QStringLiteral("SpeedButton3"), Tela1);
    LR = rotuloNome(QStringLiteral("LR"), Tela1);
    Lp = rotuloNome(QStringLiteral("Lp"), Tela1);
    auto *repRow = new QHBoxLayout;
    repRow->addWidget(rotuloCampo(QStringLiteral("Codigo da representada"), Tela1));
    repRow->addWidget(CodigoRep);
    repRow->addWidget(SpeedButton3);
    repRow->addWidget(LR, 1);
    grid->addLayout(repRow, 0, 0, 1, 5);
    grid->addWidget(Lp, 1, 0, 1, 5);
    // Each title is chained to the field before it, for Tab order and for going back with Escape;
    // T1 goes back to the manufacturer's code.
    QWidget *previous = CodigoRep;
    for (int i = 0; i < GradesTamanho::kTitulos; ++i) {
        auto *edit = new QLineEdit(Tela1);
        edit->setObjectName(QStringLiteral("T%1").arg(i + 1));
        limitToColumn(edit, QStringLiteral("REPTAM"), edit->objectName());
        edit->setMaximumWidth(90);
        maiusculas(edit);
        installFocusColours(edit);
        installFieldKeys(edit, TeclasCampo::EscVoltaEnterAvanca, previous);
        setTabOrder(previous, edit);
        auto *cell = new QHBoxLayout;
        auto *label = rotuloCampo(QStringLiteral("T%1").arg(i + 1), Tela1);
        label->setMinimumWidth(36);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->addWidget(label);
        cell->addWidget(edit);
        // Five titles to a row, below the two header rows: T8 has i = 7 and lands in row 2 + 7 / 5
        // = 3, column 7 % 5 = 2. Fifteen titles fill rows 2 to 4, which leaves row 5 for the save
        // button.
        grid->addLayout(cell, 2 + i / 5, i % 5);
        T[static_cast<std::size_t>(i)] = edit;
        previous = edit;
    }
    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    setTabOrder(previous, BitBtn2);
    grid->addWidget(BitBtn2, 5, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(6, 1);

    QFrame *list = painelLista(*this);
    auto *panel = new QVBoxLayout(list);
    DBGrid1 = gradeCatalogo(list);
    m_grade = new GradeDaConsulta(DBGrid1, new QueryModel(dm.QRepTam, colunas030(), this), dm.QRepTam);
    for (int column = 0; column < m_grade->model()->columnCount(); ++column)
        DBGrid1->setColumnWidth(column, 50);
    installFocusColours(DBGrid1, true);
    DBGrid1->installEventFilter(this);
    panel->addWidget(DBGrid1, 1);
    botoesDaLista(panel, list);
    arredondaSempre(Tela1);
    arredondaSempre(list);

    m_busca = new BuscaRepresentada(dm, CodigoRep, SpeedButton3, LR, varianteRepresentada(30), &Key2);
    // The search drives the window through these callbacks. They capture this, so they must not
    // run once the window is gone.
    m_busca->fechaJanela = [this] { close(); };
    m_busca->entrada = [this] { entrada(); };
    m_busca->atualiza = [this](int rep) { atualiza(rep); };
    m_busca->aposEscolha = [this] { T[0]->setFocus(Qt::OtherFocusReason); };

}

TRepForDet030::~TRepForDet030()
{
    // Hidden here, while the members still exist, so that events raised by hiding find a whole
    // window.
    hide();
    // The global is cleared only if it still points here; a window created later has already
    // replaced it with itself.
    if (RepForDet030 == this)
        RepForDet030 = nullptr;
}

void TRepForDet030::pointB()
{
    CodigoRep->setFocus(Qt::OtherFocusReason);
}

void TRepForDet030::mostraGrade()
{
    m_grade->mostra();
}

// The position in the list is the title's number less one, the order in which the store binds T1
// to T15.
QStringList TRepForDet030::titulos() const
{
    QStringList list;
    for (const QLineEdit *edit : T)
        list << edit->text();
    return list;
}

void TRepForDet030::entrada()
{
    LR->clear();
    Lp->clear();
    for (QLineEdit *edit : T)
        edit->clear();
    // Closing the query takes the former manufacturer's grids off the list; mostraGrade then shows
    // that.
    dm().QRepTam.close();
    mostraGrade();
}

// Both store calls run on QRepTam, so the number is asked for first and abre comes last; the other
// way round the list would be left on the result of the max(SEQ) query. Cond goes back to 0, which
// also ends an alteration in progress.
bool TRepForDet030::preparaSequencia(int rep)
{
    int next = 0;
    try {
        next = m_store->proximaSequencia(rep);
        m_store->abre(rep);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraGrade();
    Cond = 0;
    Seq = 0;
    // With 3 as the highest number next is 4 and is accepted; with 7 it is 8, and Seq stays 0, a
    // number that inclui refuses.
    if (next > GradesTamanho::kLimite) {
        Lp->clear();
        return false;
    }
    Seq = next;
    Lp->setText(QStringLiteral("Próxim Sequencia: %1").arg(next));
    return true;
}

void TRepForDet030::atualiza(int rep)
{
    if (!preparaSequencia(rep)) {
        MostraMensagem(limiteGradesMessage());
        CodigoRep->setFocus(Qt::OtherFocusReason);
    }
}

void TRepForDet030::BitBtn2Click()
{
    ErroGra = 0;
    const std::optional<int> rep = codeOf(CodigoRep->text());
    if (CodigoRep->text().trimmed().isEmpty() || !rep) {
        ErroGra = 1;
        CodigoRep->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Blank titles are stored as a dot. Filling them in here shows the user what will be saved,
    // also when the save fails and the form stays.
    for (QLineEdit *edit : T) {
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("."));
    }
    try {
        if (Cond == 1) {
            // No row was changed, so the grid is no longer there; the form keeps its titles and
            // its state.
            if (!m_store->altera(*rep, Seq, titulos())) {
                MostraMensagem(noRowChangedMessage(Seq));
                return;
            }
        } else if (!m_store->inclui(*rep, Seq, titulos())) {
            // No number assigned by the last check, or another computer took it.
            MostraMensagem(Seq > 0 && Seq <= GradesTamanho::kLimite
                               ? QStringLiteral("A sequência %1 já foi gravada. Informe a representada novamente.").arg(Seq)
                               : limiteGradesMessage());
            return;
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // The form is emptied for the next grid of the same manufacturer, whose number is ready;
    // the list goes on showing the manufacturer's grids, on the one just saved, and the focus
    // is back on the manufacturer's code.
    const int saved = Seq;
    for (QLineEdit *edit : T)
        edit->clear();
    // This overwrites Seq, which is why the saved number was copied first. Its result is not
    // needed: after the seventh grid the form simply has no next number, and the message waits
    // until the manufacturer is checked again.
    preparaSequencia(*rep);
    // The list was reopened on its last grid. After altering grid 2 of 5 it would stand on 5, so
    // the query is moved to 2 and shown again.
    if (dm().QRepTam.isActive() && dm().QRepTam.locate(QStringLiteral("SEQ"), saved))
        mostraGrade();
    m_busca->voltaParaCampo();
}

// Copies the listed grid into the form and turns the next save into an alteration of it. Without a
// current row nothing changes.
void TRepForDet030::SpeedButton1Click()
{
    const SharedQuery &q = dm().QRepTam;
    if (!q.isActive() || !q.hasCurrentRow())
        return;
    // The focus leaves the manufacturer first: its check must not undo the pick.
    T[0]->setFocus(Qt::OtherFocusReason);
    try {
        const int rep = q.asInteger(QStringLiteral("CODIGOREP"));
        CodigoRep->setText(QString::number(rep));
        Seq = q.asInteger(QStringLiteral("SEQ"));
        for (int i = 0; i < GradesTamanho::kTitulos; ++i)
            T[static_cast<std::size_t>(i)]->setText(q.asString(QStringLiteral("T%1").arg(i + 1)));
        // From here BitBtn2Click takes the altera branch with the Seq read above, until
        // preparaSequencia sets Cond back to 0.
        Cond = 1;
        Lp->setText(QStringLiteral("Alterando"));
        SharedQuery &reps = dm().QRep;
        // The name comes from the manufacturers' query only if that is open and holds the code;
        // otherwise LR keeps its text.
        if (reps.isActive() && reps.locate(QStringLiteral("Codigo"), rep))
            LR->setText(reps.asString(QStringLiteral("Nome")));
    } catch (const DbError &) {
    }
}

void TRepForDet030::SpeedButton12Click()
{
    DBGrid1->setFocus(Qt::OtherFocusReason);
    const SharedQuery &q = dm().QRepTam;
    // The key is copied out before the delete, because elimina puts its own statement on the same
    // query.
    int rep = 0;
    int seq = 0;
    try {
        rep = q.asInteger(QStringLiteral("CODIGOREP"));
        seq = q.asInteger(QStringLiteral("SEQ"));
    } catch (const DbError &) {
        return; // no grid listed
    }
    bool removed = false;
    try {
        removed = m_store->elimina(rep, seq);
        // Reopens the list that the delete replaced, for the manufacturer in the field, or for the
        // deleted grid's own when the field holds no valid code.
        m_store->abre(codeOf(CodigoRep->text()).value_or(rep));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    MostraMensagem(removed ? QStringLiteral("Registro Excluído") : noRowRemovedMessage(seq));
    mostraGrade();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Escape goes back one step: from the save button to T15, from the list to the manufacturer's
// code. Returning true keeps the key from being handled further.
bool TRepForDet030::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (watched == BitBtn2) {
            T.back()->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (watched == DBGrid1) {
            CodigoRep->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
