/*
 * Adds, changes and deletes rows of the table its parameters name, each row a name under a
 * manufacturer code. The query's current row leads: lista reopens the query, mostraGrade puts the
 * grid on its row, and a move in the grid moves the query, with m_syncing breaking the loop. Cod
 * decides what a save does: 0 inserts, while Carrega sets it to the listed row's code for an
 * update. Values kept beside the boxes let an untouched box be saved as the row held it, so steps
 * that clear the entry must forget those too.
 */
#include "catalogue/manufacturer_registration_window.h"

#include "catalogue/catalogue_layout.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/field_keys.h"
#include "registrations/registration_store.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

// The base takes parameters.tela before the rest is moved into m_parameters, as bases are
// initialised first. The body must read m_parameters, because the argument has been moved from by
// then.
CadastroDaRepresentada::CadastroDaRepresentada(TDMTab &dm, CadastroDaRepresentadaParametros parameters, QWidget *parent)
    : TelaPadrao(dm, parameters.tela, parent), m_parameters(std::move(parameters))
{
    m_store = std::make_unique<RegistrationStore>(query(), m_parameters.table);

    auto *grid = new QGridLayout(Tela1);
    grid->setColumnStretch(1, 1);
    Representada = new QLineEdit(Tela1);
    Representada->setObjectName(varianteRepresentada(m_parameters.janela).caixa);
    Representada->setMaximumWidth(120);
    SpeedButton3 = botaoF2(QStringLiteral("SpeedButton3"), Tela1);
    LR = rotuloNome(QStringLiteral("LR"), Tela1);
    auto *repRow = new QWidget(Tela1);
    auto *repLayout = new QHBoxLayout(repRow);
    repLayout->setContentsMargins(0, 0, 0, 0);
    repLayout->addWidget(Representada);
    repLayout->addWidget(SpeedButton3);
    repLayout->addWidget(LR, 1);
    linhaCampo(grid, 0, QStringLiteral("Codigo da representada (zero = todas)"), repRow);
    Descricao = new QLineEdit(Tela1);
    Descricao->setObjectName(QStringLiteral("Descricao"));
    limitToColumn(Descricao, m_parameters.table, QStringLiteral("DESCRICAO"));
    maiusculas(Descricao);
    Descricao->installEventFilter(this);
    installFocusColours(Descricao);
    linhaCampo(grid, 1, m_parameters.descricaoLabel, Descricao);
    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    grid->addWidget(BitBtn2, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(3, 1);
    // Key2 is shared with the manufacturer field below; DescricaoExit reads it to tell an Esc from
    // other ways of leaving the name.
    installFieldKeys(Descricao, TeclasCampo::EscVoltaEnterAvanca, Representada, &Key2);
    setTabOrder(Representada, Descricao);
    setTabOrder(Descricao, BitBtn2);

    QFrame *list = painelLista(*this);
    auto *panel = new QVBoxLayout(list);
    DBGrid1 = gradeCatalogo(list);
    // The order is fixed: the title below goes to index 1, the manufacturer column, and the wide
    // column 2 is the name.
    std::vector<QueryModel::Column> columns =
        colunasDe({QStringLiteral("CODIGO"), m_parameters.repColumn, QStringLiteral("DESCRICAO")});
    if (!m_parameters.repTitle.isEmpty())
        columns[1].title = m_parameters.repTitle;
    m_model = new QueryModel(query(), columns, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setColumnWidth(2, 360);
    installFocusColours(DBGrid1, true);
    DBGrid1->installEventFilter(this);
    panel->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = botaoPlano(QStringLiteral("SpeedButton1"), m_parameters.selectCaption, list);
    SpeedButton12 = botaoPlano(QStringLiteral("SpeedButton12"), m_parameters.deleteCaption, list);
    SpeedButton12->setStyleSheet(QStringLiteral("color: red;"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton12);
    buttons->addStretch();
    panel->addLayout(buttons);
    SpeedButton2 = botaoPlano(QStringLiteral("SpeedButton2"), QStringLiteral("Consulta"), TelaRodaPe);
    // The cast is unchecked, so TelaRodaPe must already have a box layout.
    static_cast<QBoxLayout *>(TelaRodaPe->layout())->insertWidget(2, SpeedButton2);
    arredondaSempre(Tela1);
    arredondaSempre(list);

    m_busca = new BuscaRepresentada(dm, Representada, SpeedButton3, LR, varianteRepresentada(m_parameters.janela), &Key2);
    m_busca->fechaJanela = [this] { close(); };
    m_busca->entrada = [this] { reset(); };
    // RepT keeps the code of the last check, and the list is narrowed to it; code 0 would list the
    // whole table.
    m_busca->atualiza = [this](int code) {
        RepT = code;
        lista(code, true);
    };
    m_busca->aposEscolha = [this] { Descricao->setFocus(Qt::OtherFocusReason); };
    // textEdited comes from typing and not from setText, so Carrega can fill this box without
    // closing the list.
    connect(Representada, &QLineEdit::textEdited, this, [this] {
        // The list goes blank while a code is typed.
        query().close();
        mostraGrade();
    });

    connect(BitBtn2, &QPushButton::clicked, this, &CadastroDaRepresentada::BitBtn2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Carrega(); });
    connect(SpeedButton12, &QPushButton::clicked, this, &CadastroDaRepresentada::SpeedButton12Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &CadastroDaRepresentada::SpeedButton2Click);
    // Must come after setModel, which gives the view a new selection model. While mostraGrade
    // runs, m_syncing stops the grid's own updates from moving the query.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid())
            query().moveTo(current.row());
    });
    new GridSwipe(DBGrid1, [this](bool up) {
        RolaGrade(query(), up, SwipeSteps{16, 31, 10}, FimLerDbGrid, [this](int) { mostraGrade(); });
        mostraGrade();
    });
}

CadastroDaRepresentada::~CadastroDaRepresentada()
{
    // Hidden while this object is still whole: focus changes that hiding brings can still reach
    // this class's eventFilter and its members.
    hide();
}

// The query is a member of TDMTab chosen by a member pointer, so m_parameters.query must be set
// before the first call, which the constructor makes. It is not owned here.
SharedQuery &CadastroDaRepresentada::query() const
{
    return dm().*(m_parameters.query);
}

// An empty box or text that is no number gives 0, the same as a typed "0".
int CadastroDaRepresentada::rep() const
{
    return codeOf(Representada->text()).value_or(0);
}

void CadastroDaRepresentada::pointB()
{
    Representada->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the grid from the query and selects its current row, always in column 0. With a closed
// or empty query nothing is selected. Call it after each move or reopening of the query, or the
// grid shows an old row.
void CadastroDaRepresentada::mostraGrade()
{
    m_syncing = true;
    m_model->reload();
    const SharedQuery &q = query();
    if (q.isActive() && q.hasCurrentRow())
        DBGrid1->setCurrentIndex(m_model->index(q.recNo(), 0));
    m_syncing = false;
}

// Code 7 on table LINHA with column REPRESENTADA gives "where REPRESENTADA = :Rep" with Rep bound
// to 7; code 0 leaves the condition out and lists all rows. Table and column names cannot be
// bound, so they are put into the text from the parameters. After a database error the message is
// shown and the grid is still redrawn.
void CadastroDaRepresentada::lista(int code, bool ordered)
{
    SharedQuery &q = query();
    try {
        // Cleared first so that no filter left on the shared query narrows the new list.
        q.clearFilter();
        QStringList sql{QStringLiteral("SELECT *  FROM %1").arg(m_parameters.table)};
        if (code != 0)
            sql << QStringLiteral(" where %1 = :Rep").arg(m_parameters.repColumn);
        if (ordered)
            sql << QStringLiteral(" order by CODIGO");
        q.setSql(sql);
        if (code != 0)
            q.setParam(QStringLiteral("Rep"), code);
        q.open();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraGrade();
}

// Runs through m_busca when the manufacturer box is entered. The box keeps its text, but its kept
// value goes, and Cod 0 makes the next save an insert.
void CadastroDaRepresentada::reset()
{
    lista(0, true);
    LR->clear();
    Descricao->clear();
    forgetStoredValue(Descricao);
    forgetStoredValue(Representada);
    Cod = 0;
}

// Looks for the name among the rows now listed, for new rows only: a loaded row would find itself.
// A null manufacturer reads as 0 and so matches a box holding "0".
void CadastroDaRepresentada::DescricaoExit()
{
    if (Cod != 0 || Key2 == QChar(27))
        return;
    const SharedQuery &q = query();
    if (!q.isActive())
        return;
    for (int row = 0; row < q.recordCount(); ++row) {
        const RowView view = q.rowView(row);
        if (view.value(m_parameters.repColumn).toInt() == rep() && view.asString(QStringLiteral("DESCRICAO")) == Descricao->text()) {
            // The flag is up just for the focus move, so that a focus-out of the name during it
            // does not start this check again.
            m_returning = true;
            Descricao->setFocus(Qt::OtherFocusReason);
            m_returning = false;
            MostraMensagem(m_parameters.duplicado);
            return;
        }
    }
}

void CadastroDaRepresentada::BitBtn2Click()
{
    if (Representada->text().trimmed().isEmpty())
        Representada->setText(QStringLiteral("0"));
    const QVariantMap values{{m_parameters.repColumn, storedValueOf(Representada, rep())},
                             {QStringLiteral("DESCRICAO"), storedTextOf(Descricao)}};
    try {
        // An update that finds no row ends here with the entry and Cod untouched. An insert hands
        // back the new code, which locate needs below; if it throws, Cod stays 0 and a retry
        // inserts again.
        if (Cod != 0) {
            if (!m_store->update(Cod, values)) {
                MostraMensagem(noRowChangedMessage(Cod));
                return;
            }
        } else {
            Cod = m_store->insert(values);
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    lista(rep(), false);
    // lista has already drawn the grid before this search, so mostraGrade must run once more to
    // select the saved row.
    query().locate(QStringLiteral("CODIGO"), Cod);
    mostraGrade();
    Cod = 0;
    Descricao->clear(); // the saved name is no new duplicate when the field is left
    forgetStoredValue(Descricao);
    forgetStoredValue(Representada);
    // Setting the focus on a widget that has it sends no focus event, so the enter step is then
    // called directly.
    if (Representada->hasFocus())
        m_busca->Enter();
    else
        Representada->setFocus(Qt::OtherFocusReason);
}

// Reads the row before touching the boxes, so a failed read leaves their text but turns the entry
// into a new one with Cod 0.
bool CadastroDaRepresentada::Carrega()
{
    SharedQuery &q = query();
    QVariant repStored;
    try {
        Cod = q.asInteger(QStringLiteral("CODIGO"));
        repStored = q.value(m_parameters.repColumn);
        // Left as it shows, the name stores what the row holds: a mark, or a null.
        const QVariant stored = q.value(QStringLiteral("DESCRICAO"));
        Descricao->setText(shownText(SharedQuery::textOf(stored)));
        keepStoredValue(Descricao, stored);
    } catch (const DbError &) {
        forgetStoredValue(Descricao);
        forgetStoredValue(Representada);
        Cod = 0;
        return false;
    }
    const int rowRep = repStored.toInt();
    Representada->setText(QString::number(rowRep));
    keepStoredValue(Representada, repStored); // a null, left as "0", stays one
    RepT = rowRep;
    // The name is for display only: a closed QRep, an unknown code or a database error leaves the
    // label blank and loading goes on.
    LR->clear();
    if (rowRep != 0) {
        SharedQuery &reps = dm().QRep;
        try {
            if (reps.isActive() && reps.locate(QStringLiteral("Codigo"), rowRep))
                LR->setText(reps.asString(QStringLiteral("Nome")));
        } catch (const DbError &) {
        }
        // Reopening the query loses its place. Loading row 42 of manufacturer 7 from the full list
        // narrows the list to 7, then finds 42 again.
        const int code = Cod;
        lista(rowRep, true);
        query().locate(QStringLiteral("CODIGO"), code);
        mostraGrade();
    }
    m_returning = true;
    Descricao->setFocus(Qt::OtherFocusReason);
    m_returning = false;
    return true;
}

void CadastroDaRepresentada::SpeedButton12Click()
{
    // A field that has the focus runs its exit step here, before the row to delete is read.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    int code = 0;
    try {
        code = query().asInteger(QStringLiteral("CODIGO"));
    } catch (const DbError &) {
        return; // nothing listed
    }
    bool removed = false;
    try {
        removed = m_store->remove(code);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // Relisted whether or not a row was removed, since a row not found means the list was out of
    // date.
    lista(rep(), true);
    MostraMensagem(removed ? QStringLiteral("Registro Excluído") : noRowRemovedMessage(code));
    query().last();
    mostraGrade();
    Descricao->clear();
    forgetStoredValue(Descricao);
    forgetStoredValue(Representada);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Loads whatever row the shared query stands on once openWindow returns; with none, Carrega leaves
// Cod at 0.
void CadastroDaRepresentada::SpeedButton2Click()
{
    openWindow(m_parameters.lookupWindow);
    mostraGrade();
    Carrega();
}

// Watches the name, the save button and the grid. Keys handled here return true and go no further;
// focus-outs and double-clicks still reach the base and the widget.
bool CadastroDaRepresentada::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut && watched == Descricao && !m_returning && mudancaDeCampo(watched, event)) {
        DescricaoExit();
    } else if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Esc loads the row just as Enter does, which also takes the focus from the grid to the
        // name.
        if (watched == DBGrid1
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)) {
            Carrega();
            return true;
        }
        if (watched == BitBtn2 && key->key() == Qt::Key_Escape) {
            Descricao->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
